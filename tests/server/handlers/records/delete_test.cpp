// Deletes over loopback: the table rules, messages only by their sender,
// contacts and events under a property's version, and deals that take
// their own contacts and events with them.
#include "record_request_writers.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace records_test {
namespace {

// Each helper starts a request naming the table and oid, appends what that table's removal
// expects, and sends the remove command through statusOf, returning the status: -1 removed, -2
// refused or not found, -3 stale property version, as the tests show.
class DeleteCommand : public RecordCommands {
 protected:
  int32_t remove(WWWconnection& con, const char* table, oid_t oid) {
    startRequest(con, table, oid);
    return statusOf(con, command::remove);
  }
  int32_t remove(const char* table, oid_t oid) { return remove(admin(), table, oid); }
  // Contacts and events are removed under their owning property: the property oid and its version
  // byte follow the record's oid.
  int32_t removeUnder(const char* table, oid_t oid, oid_t owner, uint8_t version) {
    startRequest(admin(), table, oid);
    admin().writeInt32(owner);
    admin().writeUInt8(version);
    return statusOf(admin(), command::remove);
  }
  // A deal names its own property, so only the version byte follows the oid.
  int32_t removeDeal(const char* table, oid_t oid, uint8_t version) {
    startRequest(admin(), table, oid);
    admin().writeUInt8(version);
    return statusOf(admin(), command::remove);
  }
};

// A row refuses removal with -2 while another row names it, and goes with -1 otherwise.
TEST_F(DeleteCommand, MainRowsGoWhenTheirRuleAllows) {
  const oid_t usedCategory = seed->add(sampleLookup<Category>("used"));
  const oid_t freeCategory = seed->add(sampleLookup<Category>("free"));
  const oid_t district = seed->add(sampleLookup<District>("d"));
  Building building;
  building.name = "b";
  building.district = dbReference<District>(district);
  const oid_t buildingOid = seed->add(building);
  const oid_t creator = addAgent("creator");
  const oid_t bystander = addAgent("bystander");
  Property property = sampleProperty("1");
  property.category = dbReference<Category>(usedCategory);
  property.building = dbReference<Building>(buildingOid);
  property.createEmployee = dbReference<Employee>(creator);
  seed->add(property);

  struct Case {
    const char* table;
    oid_t oid;
    int32_t status;
  };
  // The cases run in order and share state: the last one reuses freeCategory after the second case
  // has removed it.
  const Case cases[] = {
      {"Category", usedCategory, -2},  // a property names it
      {"Category", freeCategory, -1},
      {"District", district, -2},      // a building lies in it
      {"Building", buildingOid, -2},   // a property lies in it
      {"Employee", creator, -2},       // created a property
      {"Employee", bystander, -1},
      {"Type", seed->add(sampleLookup<Type>("t")), -1},
      {"Detail", seed->add(sampleLookup<Detail>("x")), -1},
      {"Direction", seed->add(sampleLookup<Direction>("y")), -1},
      {"Type", 999999, -2},
      {"Property", 999999, -2},
      {"Employee", freeCategory, -2},  // gone already, and never an employee
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.oid));
    EXPECT_EQ(remove(c.table, c.oid), c.status);
    EXPECT_TRUE(replyReadWhole(admin()));
  }
  // Only the rows whose case answered -1 are gone.
  EXPECT_TRUE(seed->exists<Category>(usedCategory));
  EXPECT_FALSE(seed->exists<Category>(freeCategory));
  EXPECT_TRUE(seed->exists<District>(district));
  EXPECT_TRUE(seed->exists<Building>(buildingOid));
  EXPECT_TRUE(seed->exists<Employee>(creator));
  EXPECT_FALSE(seed->exists<Employee>(bystander));
}

// Contacts: one each for property, kept and sale, three in all; events: one each for property,
// sale and rent.
TEST_F(DeleteCommand, PropertyGoesWithEverythingThatHangsOffIt) {
  const oid_t property = seed->addWith(sampleProperty("1"), {sampleContact("a", "1")}, {sampleEvent(1, 0, "e")});
  const oid_t kept = seed->addWith(sampleProperty("2"), {sampleContact("k", "2")}, {});
  History sale;
  sale.property = dbReference<Property>(property);
  seed->addWith(sale, {sampleContact("s", "3")}, {sampleEvent(2, 0, "s")});
  Rent rent;
  rent.property = dbReference<Property>(property);
  seed->addRentWith(rent, {sampleEvent(3, 0, "r")});

  // Removing the property also removes the sale and rent that name it and every event, leaving
  // only kept's contact.
  ASSERT_EQ(remove("Property", property), -1);
  EXPECT_FALSE(seed->exists<Property>(property));
  EXPECT_EQ(seed->count<History>(), 0);
  EXPECT_EQ(seed->count<Rent>(), 0);
  EXPECT_EQ(seed->count<Event>(), 0);
  EXPECT_EQ(seed->count<Contact>(), 1);
  // kept's own contact list is untouched by the cascade.
  EXPECT_EQ(seed->get<Property>(kept).contacts.length(), 1u);
}

// Removing employees is for those who manage them; an agent can remove
// neither a colleague nor itself.
TEST_F(DeleteCommand, OnlyEmployeeManagersRemoveEmployees) {
  const oid_t agent = addAgent("agent");
  const oid_t colleague = addAgent("colleague");
  auto agentConnection = connectAs(agent);
  // The agent is refused with noRight whether it targets a colleague, itself or the administrator,
  // and every target survives.
  EXPECT_EQ(remove(*agentConnection, "Employee", colleague), reply::noRight);
  EXPECT_EQ(remove(*agentConnection, "Employee", agent), reply::noRight);
  EXPECT_EQ(remove(*agentConnection, "Employee", adminOid()), reply::noRight);
  EXPECT_TRUE(seed->exists<Employee>(colleague));
  EXPECT_TRUE(seed->exists<Employee>(agent));
  // The administrator connection removes the same colleague with -1.
  EXPECT_EQ(remove("Employee", colleague), -1);
  EXPECT_FALSE(seed->exists<Employee>(colleague));
}

// Only its sender removes a message; the employee number in the request is
// the client's word and decides nothing.
TEST_F(DeleteCommand, OnlyTheSenderRemovesAMessage) {
  const oid_t sender = addAgent("sender");
  const oid_t reader = addAgent("reader");
  EmpMsg message;
  message.from = dbReference<Employee>(sender);
  message.message = "m";
  const oid_t messageOid = seed->add(message);
  auto removeMessage = [&](WWWconnection& con, oid_t oid, oid_t claimed) {
    startRequest(con, "EmpMsg", oid);
    con.writeInt32(claimed);
    return statusOf(con, command::remove);
  };
  auto readerConnection = connectAs(reader);
  auto senderConnection = connectAs(sender);
  // The claimed employee is the sender, yet the reader and the administrator are both refused with
  // -2.
  EXPECT_EQ(removeMessage(*readerConnection, messageOid, sender), -2);
  EXPECT_EQ(removeMessage(admin(), messageOid, sender), -2);
  EXPECT_TRUE(seed->exists<EmpMsg>(messageOid));
  // The sender succeeds while claiming the reader, so only the connection's own employee decides.
  EXPECT_EQ(removeMessage(*senderConnection, messageOid, reader), -1);
  EXPECT_FALSE(seed->exists<EmpMsg>(messageOid));
  EXPECT_EQ(removeMessage(*senderConnection, messageOid, sender), -2);  // no longer exists
}

// The property starts at version 7 with lastUpdate stamp 1000, holding three contacts and two
// events; one more contact belongs to other.
TEST_F(DeleteCommand, ContactsAndEventsGoUnderThePropertyVersionAndStampIt) {
  const oid_t property = seed->addWith(sampleProperty("1"),
                                       {sampleContact("a", "1"), sampleContact("b", "2"), sampleContact("c", "3")},
                                       {sampleEvent(3, 0, "x"), sampleEvent(2, 0, "y")});
  const oid_t other = seed->addWith(sampleProperty("2"), {sampleContact("o", "9")}, {});
  const Property before = seed->get<Property>(property);
  const oid_t middle = before.contacts[1].getOid();
  const oid_t foreign = seed->get<Property>(other).contacts[0].getOid();

  struct Case {
    const char* what;
    const char* table;
    oid_t oid;
    oid_t property;
    uint8_t version;
    int32_t status;
  };
  // Each refused request leaves rows and version alone. Version 8 against a stored 7 answers -3,
  // as does 0, so the sent version must equal the stored one, not merely reach it.
  const Case refused[] = {
      {"stale version", "Contact", middle, property, 8, -3},
      {"no such property", "Contact", middle, 999999, 7, -2},
      {"contact of another property", "Contact", foreign, property, 7, -2},
      {"a contact is no event", "Event", middle, property, 7, -2},
      {"stale version", "Event", before.events[0].getOid(), property, 0, -3},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.what) + " " + c.table);
    EXPECT_EQ(removeUnder(c.table, c.oid, c.property, c.version), c.status);
  }
  EXPECT_EQ(seed->get<Property>(property).contacts.items(), before.contacts.items());
  EXPECT_EQ(seed->get<Property>(property).version, 7);
  EXPECT_EQ(seed->get<Property>(property).lastUpdate.stamp, 1000);
  EXPECT_TRUE(seed->exists<Contact>(foreign));
  // Three contacts of the property plus other's one make four.
  EXPECT_EQ(seed->count<Contact>(), 4);

  // Removing the middle contact keeps the others in their order, raises the version to 8, records
  // the administrator as updater and changes the stamp.
  ASSERT_EQ(removeUnder("Contact", middle, property, 7), -1);
  Property after = seed->get<Property>(property);
  EXPECT_EQ(after.contacts.items(),
            (std::vector<dbReference<Contact>>{before.contacts[0], before.contacts[2]}));
  EXPECT_FALSE(seed->exists<Contact>(middle));
  EXPECT_EQ(after.version, 8);
  EXPECT_EQ(after.updateEmployee.getOid(), adminOid());
  EXPECT_NE(after.lastUpdate.stamp, 1000);

  // The next removal must send 8, the version the previous one left.
  ASSERT_EQ(removeUnder("Event", before.events[0].getOid(), property, 8), -1);
  after = seed->get<Property>(property);
  EXPECT_EQ(after.events.items(), (std::vector<dbReference<Event>>{before.events[1]}));
  EXPECT_EQ(after.version, 9);
  EXPECT_EQ(seed->count<Event>(), 1);
}

// A sale deal's contact is removed by contact oid followed by the sale oid, with no version byte;
// the property stays at version 7.
TEST_F(DeleteCommand, SaleDealContactGoesWithoutStamp) {
  const oid_t property = seed->add(sampleProperty("1"));
  History sale;
  sale.property = dbReference<Property>(property);
  const oid_t deal = seed->addWith(sale, {sampleContact("a", "1"), sampleContact("b", "2")}, {});
  const History before = seed->get<History>(deal);
  auto removeHistoryContact = [&](oid_t contact, oid_t history) {
    startRequest(admin(), "HistoryContact", contact);
    admin().writeInt32(history);
    return statusOf(admin(), command::remove);
  };
  EXPECT_EQ(removeHistoryContact(before.contacts[0].getOid(), 999999), -2);
  EXPECT_EQ(removeHistoryContact(999999, deal), -2);
  ASSERT_EQ(removeHistoryContact(before.contacts[0].getOid(), deal), -1);
  EXPECT_EQ(seed->get<History>(deal).contacts.items(), (std::vector<dbReference<Contact>>{before.contacts[1]}));
  EXPECT_FALSE(seed->exists<Contact>(before.contacts[0].getOid()));
  EXPECT_EQ(seed->get<Property>(property).version, 7);
}

// A deal is removed under its property's version, with the contacts and
// events that only it names, and stamps the property.
TEST_F(DeleteCommand, DealsGoWithTheirOwnSubRecordsUnderThePropertyVersion) {
  // Before: contacts p and s; events p, s and r; orphan's property 999999 does not exist.
  const oid_t property = seed->addWith(sampleProperty("1"), {sampleContact("p", "1")}, {sampleEvent(1, 0, "p")});
  History sale;
  sale.property = dbReference<Property>(property);
  const oid_t saleOid = seed->addWith(sale, {sampleContact("s", "2")}, {sampleEvent(2, 0, "s")});
  Rent rent;
  rent.property = dbReference<Property>(property);
  const oid_t rentOid = seed->addRentWith(rent, {sampleEvent(3, 0, "r")});
  Rent orphan;
  orphan.property = dbReference<Property>(999999);
  const oid_t orphanOid = seed->add(orphan);

  // Against the stored 7, both 6 and 8 answer -3.
  EXPECT_EQ(removeDeal("History", saleOid, 6), -3);  // the property moved on
  EXPECT_EQ(removeDeal("Rent", rentOid, 8), -3);
  EXPECT_EQ(removeDeal("Rent", orphanOid, 7), -2);   // its property is gone
  // A rent oid is not found as a History row.
  EXPECT_EQ(removeDeal("History", rentOid, 7), -2);  // no such sale deal
  startRequest(admin(), "Rent", 999999);             // missing: the version is not read
  EXPECT_EQ(statusOf(admin(), command::remove), -2);
  EXPECT_TRUE(seed->exists<History>(saleOid));
  EXPECT_TRUE(seed->exists<Rent>(rentOid));
  EXPECT_TRUE(seed->exists<Rent>(orphanOid));
  EXPECT_EQ(seed->get<Property>(property).version, 7);

  // The sale goes with its contact s and event s, and the property moves to version 8.
  ASSERT_EQ(removeDeal("History", saleOid, 7), -1);
  EXPECT_FALSE(seed->exists<History>(saleOid));
  EXPECT_EQ(seed->count<Contact>(), 1);  // the property's own
  EXPECT_EQ(seed->count<Event>(), 2);    // the property's and the rent deal's
  Property stamped = seed->get<Property>(property);
  EXPECT_EQ(stamped.version, 8);
  EXPECT_EQ(stamped.updateEmployee.getOid(), adminOid());

  // The rent then needs 8, takes event r and leaves version 9; the property keeps its own contact
  // and event.
  ASSERT_EQ(removeDeal("Rent", rentOid, 8), -1);
  EXPECT_FALSE(seed->exists<Rent>(rentOid));
  EXPECT_EQ(seed->count<Event>(), 1);
  stamped = seed->get<Property>(property);
  EXPECT_EQ(stamped.version, 9);
  EXPECT_EQ(stamped.contacts.length(), 1u);
  EXPECT_EQ(stamped.events.length(), 1u);
}

}  // namespace
}  // namespace records_test
