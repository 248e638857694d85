// Updates over loopback: the version guard of main rows, the table rules,
// missing rows, changes under a property that stamp it and deal changes
// that must not, and who may change messages and employees.
#include <ctime>

#include "record_request_writers.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace records_test {
namespace {

// Each helper sends an update over a real connection and returns the reply's status, or noReply
// when the exchange fails. The stored rows are then checked through the seed.
class UpdateCommand : public RecordCommands {
 protected:
  // The table name comes from T::dbTableName, so this covers every table whose request is the oid
  // followed by the record.
  template <class T>
  int32_t update(WWWconnection& con, oid_t oid, const T& record) {
    startRequest(con, T::dbTableName, oid);
    writeRecord(record, con);
    return statusOf(con, command::update);
  }
  // The administrator's connection has every permission, so only table rules, versions or missing
  // rows can refuse this.
  template <class T>
  int32_t update(oid_t oid, const T& record) {
    return update(admin(), oid, record);
  }

  // A change under a property: the sub-record's oid, the property's oid and
  // version, and the record.
  template <class T>
  int32_t updateUnder(const char* table, oid_t oid, oid_t property, uint8_t version, const T& record) {
    // The sub-record has no version of its own. The property's oid and the version read with it
    // follow the sub-record's oid, and a stale version gives -3.
    startRequest(admin(), table, oid);
    admin().writeInt32(property);
    admin().writeUInt8(version);
    writeRecord(record, admin());
    return statusOf(admin(), command::update);
  }

  // Updates `name` of the row with the version it was read with (-1, one
  // version up), then sends the same stale version again (-3, no change).
  template <class T>
  void expectVersionGuard(oid_t oid) {
    SCOPED_TRACE(T::dbTableName);
    // Reading the stored row gives the version the server holds, so the first update must be
    // accepted.
    T sent = seed->get<T>(oid);
    const uint8_t readVersion = sent.version;
    sent.name = "first";
    EXPECT_EQ(update(oid, sent), -1);
    // The cast matches the stored uint8_t, so a row read at 255 is expected back at 0, not 256.
    EXPECT_EQ(seed->get<T>(oid).version, static_cast<uint8_t>(readVersion + 1));
    sent.name = "second";
    EXPECT_EQ(update(oid, sent), -3);
    EXPECT_EQ(seed->get<T>(oid).name, "first");
    EXPECT_EQ(seed->get<T>(oid).version, static_cast<uint8_t>(readVersion + 1));
  }

  // Buildings must name an existing district, so this seeds one at version 0 and returns its oid.
  oid_t addDistrict(const char* name) { return seed->add(sampleLookup<District>(name)); }
};

// Accepts a stamp from 60 s before now up to 1 s after. That leaves room for the test's run time
// and for a second that ticks between the server's stamp and this check.
bool recentlyStamped(dbDateTime date) {
  const auto now = static_cast<int32_t>(std::time(nullptr));
  return date.stamp >= now - 60 && date.stamp <= now + 1;
}

// Every table with a versioned main row is checked the same way. The building needs a real
// district, and the employee comes from addAgent.
TEST_F(UpdateCommand, StaleVersionIsAConflictThatChangesNothing) {
  expectVersionGuard<Type>(seed->add(sampleLookup<Type>("t", 255)));  // 255 wraps to 0
  expectVersionGuard<Category>(seed->add(sampleLookup<Category>("c", 4)));
  expectVersionGuard<Detail>(seed->add(sampleLookup<Detail>("x")));
  expectVersionGuard<Direction>(seed->add(sampleLookup<Direction>("d")));
  expectVersionGuard<District>(addDistrict("r"));
  Building building;
  building.name = "b";
  building.district = dbReference<District>(addDistrict("in"));
  expectVersionGuard<Building>(seed->add(building));
  expectVersionGuard<Employee>(addAgent("agent"));

  // Property has no name field, so its guard is checked through remark. Version 9 becomes 10 on
  // the first send, and resending the read version 9 is refused.
  const oid_t property = seed->add(sampleProperty("1", 9));
  Property sent = seed->get<Property>(property);
  sent.remark = "first";
  EXPECT_EQ(update(property, sent), -1);
  sent.remark = "second";
  EXPECT_EQ(update(property, sent), -3);
  EXPECT_EQ(seed->get<Property>(property).remark, "first");
  EXPECT_EQ(seed->get<Property>(property).version, 10);
}

TEST_F(UpdateCommand, RuleRefusalsAndMissingRowsChangeNothing) {
  const oid_t taken = seed->add(sampleLookup<Category>("taken"));
  const oid_t category = seed->add(sampleLookup<Category>("mine"));
  Category renamed = seed->get<Category>(category);
  renamed.name = "taken";
  // Taking a name another category already holds is a rule refusal (-2), and the version stays 0.
  EXPECT_EQ(update(category, renamed), -2);
  EXPECT_EQ(seed->get<Category>(category).name, "mine");
  EXPECT_EQ(seed->get<Category>(category).version, 0);
  renamed.name = "mine";  // keeping its own name is fine
  EXPECT_EQ(update(category, renamed), -1);
  // The refused rename never touched the row that owns the name.
  EXPECT_EQ(seed->get<Category>(taken).name, "taken");

  const oid_t district = addDistrict("gone");
  Building building;
  building.name = "b";
  building.district = dbReference<District>(district);
  const oid_t buildingOid = seed->add(building);
  // The district is removed directly in the database, so the building keeps a reference to a row
  // that no longer exists.
  db.beginTransaction(dbExclusiveLock);
  db.remove(dbReference<District>(district));
  db.commit();
  Building moved = seed->get<Building>(buildingOid);
  moved.remark = "changed";
  EXPECT_EQ(update(buildingOid, moved), -2);  // its district no longer exists
  EXPECT_EQ(seed->get<Building>(buildingOid).remark, "");

  const oid_t property = seed->add(sampleProperty("1"));
  Property noArea = seed->get<Property>(property);
  // A zero area is refused with -2, and nothing is written: area stays 500 and version stays 7.
  noArea.area = 0;
  EXPECT_EQ(update(property, noArea), -2);
  EXPECT_EQ(seed->get<Property>(property).area, 500);
  EXPECT_EQ(seed->get<Property>(property).version, 7);

  // -4 for a row that does not exist, in every table with a plain update.
  const oid_t none = 999999;
  EXPECT_EQ(update(none, Type{}), -4);
  EXPECT_EQ(update(none, Category{}), -4);
  EXPECT_EQ(update(none, Detail{}), -4);
  EXPECT_EQ(update(none, Direction{}), -4);
  EXPECT_EQ(update(none, District{}), -4);
  EXPECT_EQ(update(none, Building{}), -4);
  EXPECT_EQ(update(none, Employee{}), -4);
  EXPECT_EQ(update(none, EmpMsg{}), -4);
  EXPECT_EQ(update(none, sampleProperty("x")), -4);
  EXPECT_EQ(update(none, Rent{}), -4);
  EXPECT_EQ(update(property, Rent{}), -4);  // a property is no rent deal
  // No record writer is used here. The request is the oid, an int32 date, a float price and six
  // strings, the same layout as the accepted deal change further down.
  startRequest(admin(), "History", none);
  admin().writeInt32(0);
  admin().writeFloat(1);
  for (int i = 0; i < 6; ++i) admin().writeString("");
  EXPECT_EQ(statusOf(admin(), command::update), -4);
  // None of the refused requests created a deal row.
  EXPECT_EQ(seed->count<Rent>(), 0);
  EXPECT_EQ(seed->count<History>(), 0);
}

// A row's own oid and a rent deal's property travel on the wire but are
// kept as stored: a client can't make a row claim another's identity.
TEST_F(UpdateCommand, IdentityFieldsKeepTheirStoredValues) {
  const oid_t type = seed->add(sampleLookup<Type>("t"));
  const oid_t other = seed->add(sampleLookup<Type>("u"));
  Type sent = seed->get<Type>(type);
  // The wire copy claims another row's oid, yet the update lands on the row named in the request.
  sent.oid = other;
  sent.name = "t2";
  ASSERT_EQ(update(type, sent), -1);
  EXPECT_EQ(seed->get<Type>(type).oid, type);
  EXPECT_EQ(seed->get<Type>(type).name, "t2");
  // The row whose oid was claimed keeps its name.
  EXPECT_EQ(seed->get<Type>(other).name, "u");

  Building building;
  building.name = "b";
  building.district = dbReference<District>(addDistrict("d"));
  const oid_t buildingOid = seed->add(building);
  Building movedOid = seed->get<Building>(buildingOid);
  movedOid.oid = 424242;
  movedOid.year = 2001;
  ASSERT_EQ(update(buildingOid, movedOid), -1);
  EXPECT_EQ(seed->get<Building>(buildingOid).oid, buildingOid);
  EXPECT_EQ(seed->get<Building>(buildingOid).year, 2001);

  const oid_t home = seed->add(sampleProperty("1"));
  const oid_t elsewhere = seed->add(sampleProperty("2"));
  Rent rent;
  rent.property = dbReference<Property>(home);
  // The deal is seeded with one event so the test can see that the change keeps the deal's events.
  const oid_t rentOid = seed->addRentWith(rent, {sampleEvent(5, adminOid(), "e")});
  Rent changed = seed->get<Rent>(rentOid);
  changed.property = dbReference<Property>(elsewhere);
  changed.price = 18;
  changed.createEmployee = dbReference<Employee>(adminOid());
  changed.tel = "2345";
  ASSERT_EQ(update(rentOid, changed), -1);  // never -3: deals have no version
  const Rent stored = seed->get<Rent>(rentOid);
  // The property sent as elsewhere is dropped, while price, employee and telephone from the same
  // record are taken.
  EXPECT_EQ(stored.property.getOid(), home);
  EXPECT_EQ(stored.price, 18);
  EXPECT_EQ(stored.createEmployee.getOid(), adminOid());
  EXPECT_EQ(stored.tel, "2345");
  EXPECT_EQ(stored.events.length(), 1u);
  EXPECT_EQ(stored.oid, rentOid);
  // A deal's change does not stamp its property.
  EXPECT_EQ(seed->get<Property>(home).version, 7);
  EXPECT_EQ(seed->get<Property>(home).lastUpdate.stamp, 1000);
}

// The editor shows who created a property and when, disabled: both stay.
TEST_F(UpdateCommand, PropertyChangeKeepsItsSubRecordsAndCreationAndSetsLastUpdate) {
  Property created = sampleProperty("1");
  created.createDate = dbDateTime(900);
  created.createEmployee = dbReference<Employee>(adminOid());
  const oid_t property = seed->addWith(created, {sampleContact("c", "1")}, {sampleEvent(1, 0, "e")});
  Property sent = seed->get<Property>(property);
  sent.price = 300;
  // The wire carries creation values that differ from the stored 900 and administrator, to show
  // that the stored ones are kept.
  sent.createDate = dbDateTime(5);
  sent.createEmployee = dbReference<Employee>(424242);
  sent.updateEmployee = dbReference<Employee>(424242);  // ignored: the session's employee changed it
  ASSERT_EQ(update(property, sent), -1);
  const Property stored = seed->get<Property>(property);
  // sampleProperty's version 7 moves one up to 8.
  EXPECT_EQ(stored.version, 8);
  EXPECT_TRUE(recentlyStamped(stored.lastUpdate));
  EXPECT_EQ(stored.updateEmployee.getOid(), adminOid());
  EXPECT_EQ(stored.createDate.stamp, 900);
  EXPECT_EQ(stored.createEmployee.getOid(), adminOid());
  // 0.6 is the new price 300 over the area 500, set by the server on this update.
  EXPECT_FLOAT_EQ(stored.averagePrice, 0.6f);
  EXPECT_EQ(stored.contacts.length(), 1u);
  EXPECT_EQ(stored.events.length(), 1u);
  EXPECT_EQ(stored.oid, property);
}

// Changes of a property's contacts and events: the property's version
// guards them and a change stamps the property; a refusal touches nothing.
TEST_F(UpdateCommand, ContactAndEventChangesAreGuardedByThePropertyAndStampIt) {
  const oid_t agent = addAgent("agent");
  const oid_t property = seed->addWith(sampleProperty("1"), {sampleContact("a", "1"), sampleContact("b", "2")},
                                       {sampleEvent(300, agent, "new"), sampleEvent(100, agent, "old")});
  const oid_t otherProperty = seed->addWith(sampleProperty("2"), {sampleContact("x", "9")}, {});
  const Property before = seed->get<Property>(property);
  const oid_t contactB = before.contacts[1].getOid();
  // Index 0 holds the event dated 300, as seeded.
  const oid_t newerEvent = before.events[0].getOid();
  const oid_t foreignContact = seed->get<Property>(otherProperty).contacts[0].getOid();

  struct Case {
    const char* what;
    oid_t contact;
    oid_t property;
    uint8_t version;
    int32_t status;
  };
  // Version 6 is one behind the stored 7. The other cases send the right version, so only
  // ownership or existence refuses them.
  const Case refused[] = {
      {"stale version", contactB, property, 6, -3},
      {"contact of another property", foreignContact, property, 7, -2},
      {"no such contact", 999999, property, 7, -2},
      {"no such property", contactB, 999999, 7, -2},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(updateUnder("Contact", c.contact, c.property, c.version, sampleContact("changed", "0")), c.status);
    // For contactB's cases the event change targets newerEvent, a real event of the property. The
    // foreign and missing oids are sent as they are, and all must get the same status as the
    // contact.
    EXPECT_EQ(updateUnder("Event", c.contact == contactB ? newerEvent : c.contact, c.property, c.version,
                          sampleEvent(1, agent, "changed")),
              c.status);
  }
  EXPECT_EQ(seed->get<Contact>(contactB).name, "b");
  EXPECT_EQ(seed->get<Contact>(foreignContact).name, "x");
  EXPECT_EQ(seed->get<Event>(newerEvent).description, "new");
  // No refusal stamped either property: versions stay 7 and lastUpdate keeps the seeded 1000.
  EXPECT_EQ(seed->get<Property>(property).version, 7);
  EXPECT_EQ(seed->get<Property>(property).lastUpdate.stamp, 1000);
  EXPECT_EQ(seed->get<Property>(otherProperty).version, 7);

  // The right version: changed, and the property stamped by the session's employee.
  auto agentConnection = connectAs(agent);
  // Sent on the agent's own connection so the stamp names the agent, not the administrator.
  startRequest(*agentConnection, "Contact", contactB);
  agentConnection->writeInt32(property);
  agentConnection->writeUInt8(7);
  writeRecord(sampleContact("b2", "22"), *agentConnection);
  ASSERT_EQ(statusOf(*agentConnection, command::update), -1);
  EXPECT_EQ(seed->get<Contact>(contactB).name, "b2");
  EXPECT_EQ(seed->get<Contact>(contactB).tel, "22");
  Property stamped = seed->get<Property>(property);
  // The accepted contact change moves the property from 7 to 8.
  EXPECT_EQ(stamped.version, 8);
  EXPECT_EQ(stamped.updateEmployee.getOid(), agent);
  EXPECT_TRUE(recentlyStamped(stamped.lastUpdate));

  // An event dated later than the others keeps its place in the array.
  ASSERT_EQ(updateUnder("Event", before.events[1].getOid(), property, 8, sampleEvent(900, agent, "moved")), -1);
  // Version 8 was current after the contact change; the event change takes it to 9 and names the
  // administrator who sent it.
  stamped = seed->get<Property>(property);
  EXPECT_EQ(stamped.version, 9);
  EXPECT_EQ(stamped.updateEmployee.getOid(), adminOid());
  // The same oids in the same order: the event now dated 900 stays at index 1, behind index 0's
  // 300.
  EXPECT_EQ(stamped.events.items(), before.events.items());
  EXPECT_EQ(seed->get<Event>(before.events[1].getOid()).transDate.stamp, 900);
  EXPECT_EQ(stamped.contacts.items(), before.contacts.items());
}

// A sale deal and its contacts carry no version and stamp nothing.
TEST_F(UpdateCommand, SaleDealAndItsContactsChangeWithoutVersionOrStamp) {
  const oid_t property = seed->add(sampleProperty("1"));
  History sale;
  sale.property = dbReference<Property>(property);
  sale.createEmployee = dbReference<Employee>(adminOid());
  sale.buy = "buyer";
  const oid_t deal = seed->addWith(sale, {sampleContact("c", "1")}, {sampleEvent(1, 0, "e")});
  const oid_t dealContact = seed->get<History>(deal).contacts[0].getOid();
  const oid_t propertyContact = seed->addWith(sampleProperty("2"), {sampleContact("p", "2")}, {});

  // A deal contact's request names the deal but has no version byte, unlike a property's contact.
  auto historyContact = [&](oid_t contact, oid_t history, const char* name) {
    startRequest(admin(), "HistoryContact", contact);
    admin().writeInt32(history);
    writeRecord(sampleContact(name, "5"), admin());
    return statusOf(admin(), command::update);
  };
  EXPECT_EQ(historyContact(dealContact, deal, "c2"), -1);
  EXPECT_EQ(seed->get<Contact>(dealContact).name, "c2");
  // A deal that does not exist refuses with -2.
  EXPECT_EQ(historyContact(dealContact, 999999, "c3"), -2);
  const oid_t notTheDeals = seed->get<Property>(propertyContact).contacts[0].getOid();
  // A property's contact sent under the deal is refused and keeps its name.
  EXPECT_EQ(historyContact(notTheDeals, deal, "c4"), -2);
  EXPECT_EQ(seed->get<Contact>(notTheDeals).name, "p");

  // The deal oid, then transDate as int32, the price as float and the six strings in the order
  // checked below; no version is sent.
  startRequest(admin(), "History", deal);
  admin().writeInt32(12345);
  admin().writeFloat(480.5f);
  for (const char* text : {"sell", "buy", "agent", "remark", "liability", "book"}) admin().writeString(text);
  ASSERT_EQ(statusOf(admin(), command::update), -1);
  const History stored = seed->get<History>(deal);
  EXPECT_EQ(stored.transDate.stamp, 12345);
  EXPECT_FLOAT_EQ(stored.price, 480.5f);
  EXPECT_EQ(stored.sell, "sell");
  EXPECT_EQ(stored.buy, "buy");
  EXPECT_EQ(stored.agent, "agent");
  EXPECT_EQ(stored.remark, "remark");
  EXPECT_EQ(stored.liability, "liability");
  EXPECT_EQ(stored.book, "book");
  // The property, creator, contacts and events are not in this request, and they keep their stored
  // values.
  EXPECT_EQ(stored.property.getOid(), property);
  EXPECT_EQ(stored.createEmployee.getOid(), adminOid());
  EXPECT_EQ(stored.contacts.length(), 1u);
  EXPECT_EQ(stored.events.length(), 1u);
  EXPECT_EQ(stored.oid, deal);
  EXPECT_EQ(seed->get<Property>(property).version, 7);
  EXPECT_EQ(seed->get<Property>(property).lastUpdate.stamp, 1000);
}

// Only its sender changes a message, and who sent it and when stay as stored.
TEST_F(UpdateCommand, OnlyTheSenderChangesAMessage) {
  const oid_t sender = addAgent("sender");
  const oid_t reader = addAgent("reader");
  EmpMsg message;
  message.from = dbReference<Employee>(sender);
  message.transDate = dbDateTime(5000);
  message.message = "hello";
  const oid_t messageOid = seed->add(message);

  EmpMsg changed = seed->get<EmpMsg>(messageOid);
  changed.message = "changed";
  // from and transDate are changed on the wire to show they are kept as stored.
  changed.from = dbReference<Employee>(reader);
  changed.transDate = dbDateTime(9000);
  auto readerConnection = connectAs(reader);
  // A reader who did not send the message gets -2.
  EXPECT_EQ(update(*readerConnection, messageOid, changed), -2);
  EXPECT_EQ(update(messageOid, changed), -2);  // not even an administrator
  EXPECT_EQ(seed->get<EmpMsg>(messageOid).message, "hello");

  auto senderConnection = connectAs(sender);
  EXPECT_EQ(update(*senderConnection, messageOid, changed), -1);
  const EmpMsg stored = seed->get<EmpMsg>(messageOid);
  EXPECT_EQ(stored.message, "changed");
  EXPECT_EQ(stored.from.getOid(), sender);
  EXPECT_EQ(stored.transDate.stamp, 5000);
  // The sender's change moves the message from version 0 to 1.
  EXPECT_EQ(stored.version, 1);
}

// Without the right to manage employees an employee changes only the
// password of their own row (the password dialog sends the whole record);
// a manager changes anything.
TEST_F(UpdateCommand, EmployeesChangeOnlyTheirOwnPasswordUnlessTheyManageEmployees) {
  const oid_t agent = addAgent("agent");
  const oid_t colleague = addAgent("colleague");
  // hdsn is set before connectAs because the login sends the stored hdsn. 77 then shows that the
  // agent's own change cannot set it to 0.
  seed->change<Employee>(agent, [](Employee& e) { e.hdsn = 77; });
  auto agentConnection = connectAs(agent);

  // Every field of the sent record differs from the stored one; only the password may take effect.
  Employee own = seed->get<Employee>(agent);
  own.password = "new-secret";
  own.telephone = "5555";
  own.name = "Adminstrator";
  own.remark = "r";
  own.email = "e";
  own.messageDate = dbDateTime(123);
  own.id = "boss";
  own.permission = firstAdministratorPermissions;
  own.hdsn = 0;
  ASSERT_EQ(update(*agentConnection, agent, own), -1);
  Employee stored = seed->get<Employee>(agent);
  EXPECT_EQ(stored.password, "new-secret");
  // Everything but the password keeps addAgent's values: empty telephone, remark and email, the
  // given id as name and id, and permLogin.
  EXPECT_EQ(stored.telephone, "");
  EXPECT_EQ(stored.name, "agent");
  EXPECT_EQ(stored.remark, "");
  EXPECT_EQ(stored.email, "");
  // addAgent sets no message date, so the colleague's value stands for the untouched one.
  EXPECT_EQ(stored.messageDate.stamp, seed->get<Employee>(colleague).messageDate.stamp);
  EXPECT_EQ(stored.id, "agent");
  EXPECT_EQ(stored.permission, permLogin);
  EXPECT_EQ(stored.hdsn, 77);
  EXPECT_EQ(stored.version, 1);

  Employee theirs = seed->get<Employee>(colleague);
  theirs.password = "taken-over";
  // Another employee's row is a permission refusal (reply::noRight) rather than a rule's -2, and
  // the password stays.
  EXPECT_EQ(update(*agentConnection, colleague, theirs), reply::noRight);
  EXPECT_EQ(seed->get<Employee>(colleague).password, "pw-colleague");

  // The administrator may change permissions and hdsn as well, which the agent's own change could
  // not.
  theirs.permission = permLogin | permManageEmployees;
  theirs.hdsn = 12;
  ASSERT_EQ(update(colleague, theirs), -1);  // the administrator
  stored = seed->get<Employee>(colleague);
  EXPECT_EQ(stored.permission, permLogin | permManageEmployees);
  EXPECT_EQ(stored.password, "taken-over");
  EXPECT_EQ(stored.hdsn, 12);

  Employee duplicate = seed->get<Employee>(colleague);
  duplicate.id = "agent";
  // Employee ids must be unique, so taking the agent's id is a rule refusal (-2).
  EXPECT_EQ(update(colleague, duplicate), -2);
}


// A request that ends inside its record fails as a whole: no reply, the
// connection closed, and neither the contact nor its property changed.
TEST_F(UpdateCommand, RequestEndingInsideTheRecordChangesNothing) {
  const oid_t property = seed->addWith(sampleProperty("1"), {sampleContact("a", "1")}, {});
  const oid_t contact = seed->get<Property>(property).contacts[0].getOid();
  startRequest(admin(), "Contact", contact);
  admin().writeInt32(property);
  admin().writeUInt8(7);
  admin().writeString("only the telephone");
  EXPECT_EQ(statusOf(admin(), command::update), noReply);
  EXPECT_EQ(seed->get<Contact>(contact).tel, "1");
  EXPECT_EQ(seed->get<Property>(property).version, 7);
  EXPECT_EQ(seed->get<Property>(property).lastUpdate.stamp, 1000);
}

}  // namespace
}  // namespace records_test
