// Gets over loopback: every table's record, the contacts and events parts,
// the new-message count, and table names the command does not serve.
#include <functional>

#include "platform/big5.h"
#include "record_request_writers.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace records_test {
namespace {

Contact contact(const char* name, const char* tel) { return sampleContact(name, tel); }
Event event(int32_t stamp, oid_t employee, const char* text) { return sampleEvent(stamp, employee, text); }
Property property(const char* floor) { return sampleProperty(floor); }

class GetCommand : public RecordCommands {
 protected:
  // Sends a get and reads the status.
  int32_t get(const char* table, oid_t oid) {
    startRequest(admin(), table, oid);
    return statusOf(admin(), command::get);
  }
  // The oid and record of each entry of a contacts part.
  std::vector<std::pair<oid_t, Contact>> readContactsPart() {
    std::vector<std::pair<oid_t, Contact>> part(static_cast<std::size_t>(admin().readInt32()));
    for (auto& [oid, c] : part) {
      oid = admin().readInt32();
      readContact(c, admin());
    }
    return part;
  }
  struct EventEntry {
    oid_t oid;
    Event event;
    std::string employeeName;
  };
  std::vector<EventEntry> readEventsPart() {
    std::vector<EventEntry> part(static_cast<std::size_t>(admin().readInt32()));
    for (EventEntry& e : part) {
      e.oid = admin().readInt32();
      readEvent(e.event, admin());
      e.employeeName = admin().readString();
    }
    return part;
  }
};

// Every main table answers -1 and its record as stored; an oid that names no
// row of that table (none at all, or a row of another table) answers -2 alone.
TEST_F(GetCommand, EveryMainTableSendsItsRecordOrOnlyRefusal) {
  District district;
  district.name = big5("中西區");
  district.id = "101";
  const oid_t districtOid = seed->add(district);
  Building building;
  building.name = big5("海景大廈");
  building.district = dbReference<District>(districtOid);
  building.year = 1998;
  building.version = 3;
  EmpMsg message;
  message.message = big5("開會");
  message.transDate = dbDateTime(1000);
  message.from = dbReference<Employee>(adminOid());
  message.version = 2;
  Category category;
  category.name = "C";
  Type type;
  type.name = "T";
  type.version = 255;
  Direction direction;
  direction.name = "D";
  Detail detail;
  detail.name = "X";

  struct Case {
    const char* table;
    oid_t oid;
    std::function<void(WWWconnection&)> checkRecord;
  };
  const oid_t buildingOid = seed->add(building);
  const oid_t messageOid = seed->add(message);
  const oid_t typeOid = seed->add(type);
  const Case cases[] = {
      {"Building", buildingOid, [&](WWWconnection& c) {
         Building b = readReplyRecord<Building>(c);
         EXPECT_EQ(b.name, building.name);
         EXPECT_EQ(b.district.getOid(), districtOid);
         EXPECT_EQ(b.year, 1998);
         EXPECT_EQ(b.oid, buildingOid);
         EXPECT_EQ(b.version, 3);
       }},
      {"District", districtOid, [&](WWWconnection& c) {
         District d = readReplyRecord<District>(c);
         EXPECT_EQ(d.name, district.name);
         EXPECT_EQ(d.id, "101");
         EXPECT_EQ(d.oid, districtOid);
       }},
      {"Category", seed->add(category), [&](WWWconnection& c) { EXPECT_EQ(readReplyRecord<Category>(c).name, "C"); }},
      {"Type", typeOid, [&](WWWconnection& c) {
         Type t = readReplyRecord<Type>(c);
         EXPECT_EQ(t.name, "T");
         EXPECT_EQ(t.version, 255);
         EXPECT_EQ(t.oid, typeOid);
       }},
      {"Direction", seed->add(direction), [&](WWWconnection& c) { EXPECT_EQ(readReplyRecord<Direction>(c).name, "D"); }},
      {"Detail", seed->add(detail), [&](WWWconnection& c) { EXPECT_EQ(readReplyRecord<Detail>(c).name, "X"); }},
      {"EmpMsg", messageOid, [&](WWWconnection& c) {
         EmpMsg m = readReplyRecord<EmpMsg>(c);
         EXPECT_EQ(m.message, message.message);
         EXPECT_EQ(m.transDate.stamp, 1000);
         EXPECT_EQ(m.from.getOid(), adminOid());
         EXPECT_TRUE(m.to.isNull());
         EXPECT_EQ(m.version, 2);
       }},
      {"Employee", adminOid(), [&](WWWconnection& c) {
         Employee e = readReplyRecord<Employee>(c);
         EXPECT_EQ(e.id, "ADMIN");
         EXPECT_EQ(e.password, testserver::adminPassword);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(get(c.table, c.oid), -1);
    c.checkRecord(admin());
    EXPECT_TRUE(replyReadWhole(admin()));

    EXPECT_EQ(get(c.table, 999999), -2);
    EXPECT_TRUE(replyReadWhole(admin()));
    const oid_t otherTable = c.oid == districtOid ? buildingOid : districtOid;
    EXPECT_EQ(get(c.table, otherTable), -2);
    EXPECT_TRUE(replyReadWhole(admin()));
  }
  for (const char* table : {"Property", "History", "Rent", "EmpMsgCheck"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(get(table, 999999), -2);
    EXPECT_TRUE(replyReadWhole(admin()));
  }
}

TEST_F(GetCommand, PropertySendsContactsThenEventsInArrayOrder) {
  const oid_t gone = addAgent("gone");
  const oid_t agent = addAgent("agent");
  seed->change<Employee>(agent, [](Employee& e) { e.name = big5("陳大文"); });
  const oid_t twoContacts = seed->addWith(property("1"), {contact("李先生", "1"), contact("A", "22")}, {});
  const oid_t withEvents = seed->addWith(property("2"), {},
                                         {event(300, agent, "睇樓"), event(200, gone, "減價"), event(100, 0, "x")});
  // The rules let an employee go while events still name them.
  ASSERT_TRUE(seed->exists<Employee>(gone));
  {
    db.beginTransaction(dbExclusiveLock);
    db.remove(dbReference<Employee>(gone));
    db.commit();
  }

  ASSERT_EQ(get("Property", twoContacts), -1);
  const Property p = readReplyRecord<Property>(admin());
  EXPECT_EQ(p.floor, "1");
  EXPECT_EQ(p.version, 7);
  const auto contacts = readContactsPart();
  const Property stored = seed->get<Property>(twoContacts);
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[0].first, stored.contacts[0].getOid());
  EXPECT_EQ(contacts[0].second.name, big5("李先生"));
  EXPECT_EQ(contacts[1].first, stored.contacts[1].getOid());
  EXPECT_EQ(contacts[1].second.tel, "22");
  EXPECT_EQ(admin().readInt32(), 0);  // no events
  EXPECT_TRUE(replyReadWhole(admin()));

  ASSERT_EQ(get("Property", withEvents), -1);
  readReplyRecord<Property>(admin());
  EXPECT_TRUE(readContactsPart().empty());
  const auto events = readEventsPart();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].event.transDate.stamp, 300);
  EXPECT_EQ(events[0].employeeName, big5("陳大文"));
  EXPECT_EQ(events[1].event.description, big5("減價"));
  EXPECT_EQ(events[1].employeeName, "");  // employee removed
  EXPECT_EQ(events[2].employeeName, "");  // names no one
  EXPECT_EQ(events[2].event.employee.getOid(), 0);
  EXPECT_TRUE(replyReadWhole(admin()));
}

TEST_F(GetCommand, SaleDealSendsBothPartsAndRentDealOnlyEvents) {
  const oid_t property = seed->add(::records_test::property("3"));
  History sale;
  sale.property = dbReference<Property>(property);
  sale.buy = big5("買家");
  sale.price = 480;
  const oid_t saleOid = seed->addWith(sale, {contact("B", "3")}, {event(50, adminOid(), "成交")});
  Rent rent;
  rent.property = dbReference<Property>(property);
  rent.buy = big5("租客");
  rent.rentFrom = dbDateTime(10);
  const oid_t rentOid = seed->addRentWith(rent, {event(60, adminOid(), "租出"), event(40, adminOid(), "睇樓")});

  ASSERT_EQ(get("History", saleOid), -1);
  const History h = readReplyRecord<History>(admin());
  EXPECT_EQ(h.buy, sale.buy);
  EXPECT_EQ(h.property.getOid(), property);
  EXPECT_EQ(readContactsPart().size(), 1u);
  EXPECT_EQ(readEventsPart().at(0).employeeName, seed->get<Employee>(adminOid()).name);
  EXPECT_TRUE(replyReadWhole(admin()));

  ASSERT_EQ(get("Rent", rentOid), -1);
  const Rent r = readReplyRecord<Rent>(admin());
  EXPECT_EQ(r.buy, rent.buy);
  EXPECT_EQ(r.rentFrom.stamp, 10);
  // No contacts part: the events count follows the record.
  const auto events = readEventsPart();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event.description, big5("租出"));
  EXPECT_EQ(events[1].event.transDate.stamp, 40);
  EXPECT_TRUE(replyReadWhole(admin()));
}

// A password and a drive go only to their owner and to those who manage
// the employee (the first administrator: only a first administrator); with
// both, a scripted client logs in as that employee from any PC.
TEST_F(GetCommand, PasswordAndDriveOnlyForTheirOwnerAndWhoManagesThem) {
  const oid_t agent = addAgent("agent");
  const oid_t colleague = addAgent("colleague");
  const oid_t manager = addAgent("manager");
  seed->change<Employee>(manager, [](Employee& e) { e.permission = editablePermissions; });
  for (oid_t bound : {agent, colleague, manager, adminOid()})
    seed->change<Employee>(bound, [](Employee& e) { e.hdsn = 4321; });
  auto agentConnection = connectAs(agent);
  auto managerConnection = connectAs(manager);
  struct Case {
    WWWconnection* asking;
    oid_t employee;
    std::string password;
    int32_t hdsn;
  };
  const Case cases[] = {
      {&admin(), colleague, "pw-colleague", 4321},
      {&admin(), manager, "pw-manager", 4321},
      {agentConnection.get(), agent, "pw-agent", 4321},
      {agentConnection.get(), colleague, "", 0},
      {agentConnection.get(), adminOid(), "", 0},
      {managerConnection.get(), colleague, "pw-colleague", 4321},
      {managerConnection.get(), adminOid(), "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.employee);
    startRequest(*c.asking, "Employee", c.employee);
    ASSERT_EQ(statusOf(*c.asking, command::get), -1);
    const Employee e = readReplyRecord<Employee>(*c.asking);
    EXPECT_EQ(e.password, c.password);
    EXPECT_EQ(e.hdsn, c.hdsn);
    EXPECT_FALSE(e.id.empty());
  }
}

// New messages: later than the employee's messageDate (equal is not later),
// to everybody or to the employee. Each employee asks for their own count;
// another's reads as an employee that does not exist.
TEST_F(GetCommand, MessageCheckCountsNewMessagesToEverybodyOrTheEmployee) {
  const oid_t reader = addAgent("reader");
  const oid_t other = addAgent("other");
  seed->change<Employee>(reader, [](Employee& e) { e.messageDate = dbDateTime(5000); });
  auto message = [&](int32_t stamp, oid_t to) {
    EmpMsg m;
    m.transDate = dbDateTime(stamp);
    m.from = dbReference<Employee>(adminOid());
    m.to = dbReference<Employee>(to);
    m.message = "m";
    seed->add(m);
  };
  message(5001, 0);       // to everybody: new
  message(6000, reader);  // to the reader: new
  message(6001, other);   // to someone else
  message(5000, 0);       // sent at the moment the reader last looked
  message(4000, reader);  // old
  auto readerConnection = connectAs(reader);
  auto otherConnection = connectAs(other);
  auto check = [](WWWconnection& con, oid_t employee) {
    startRequest(con, "EmpMsgCheck", employee);
    const int32_t count = statusOf(con, command::get);
    EXPECT_TRUE(replyReadWhole(con));
    return count;
  };

  EXPECT_EQ(check(*readerConnection, reader), 2);
  EXPECT_EQ(check(*otherConnection, other), 3);  // never looked: 5001, 6001, 5000
  seed->change<Employee>(reader, [](Employee& e) { e.messageDate = dbDateTime(6000); });
  EXPECT_EQ(check(*readerConnection, reader), 0);
  EXPECT_EQ(check(*readerConnection, 999999), -2);
  EXPECT_EQ(check(*readerConnection, other), -2);
  EXPECT_EQ(check(admin(), reader), -2);
}

// A message is read only by whom the message list shows it to: its sender,
// its addressee, and anybody when it is addressed to everybody. To anyone
// else its oid answers as a message that does not exist, whatever their
// rights; so do a change and a removal.
TEST_F(GetCommand, PrivateMessagesAnswerOnlyTheirSenderAndAddressee) {
  const oid_t sender = addAgent("sender");
  const oid_t addressee = addAgent("addressee");
  const oid_t outsider = addAgent("outsider");
  auto addMessage = [&](oid_t to, const char* text) {
    EmpMsg m;
    m.from = dbReference<Employee>(sender);
    m.to = dbReference<Employee>(to);
    m.message = text;
    return seed->add(m);
  };
  const oid_t privateMessage = addMessage(addressee, "private");
  const oid_t toEverybody = addMessage(0, "everybody");
  auto senderConnection = connectAs(sender);
  auto addresseeConnection = connectAs(addressee);
  auto outsiderConnection = connectAs(outsider);
  struct Case {
    const char* who;
    WWWconnection* asking;
    oid_t message;
    const char* text;  // null: refused
  };
  const Case cases[] = {
      {"sender", senderConnection.get(), privateMessage, "private"},
      {"addressee", addresseeConnection.get(), privateMessage, "private"},
      {"outsider", outsiderConnection.get(), privateMessage, nullptr},
      {"administrator", &admin(), privateMessage, nullptr},
      {"outsider", outsiderConnection.get(), toEverybody, "everybody"},
      {"administrator", &admin(), toEverybody, "everybody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.message));
    startRequest(*c.asking, "EmpMsg", c.message);
    const int32_t status = statusOf(*c.asking, command::get);
    if (c.text == nullptr) {
      EXPECT_EQ(status, -2);
    } else {
      ASSERT_EQ(status, -1);
      EXPECT_EQ(readReplyRecord<EmpMsg>(*c.asking).message, c.text);
    }
    EXPECT_TRUE(replyReadWhole(*c.asking));
  }

  // A change or a removal by an outsider answers as for a missing message.
  EmpMsg changed = seed->get<EmpMsg>(privateMessage);
  changed.message = "changed";
  startRequest(*outsiderConnection, "EmpMsg", privateMessage);
  writeEmpMsg(changed, *outsiderConnection);
  EXPECT_EQ(statusOf(*outsiderConnection, command::update), -4);
  startRequest(*outsiderConnection, "EmpMsg", privateMessage);
  outsiderConnection->writeInt32(sender);
  EXPECT_EQ(statusOf(*outsiderConnection, command::remove), -2);
  EXPECT_EQ(seed->get<EmpMsg>(privateMessage).message, "private");
}

// A name the command does not serve gets no reply at all and leaves the
// connection usable: the next reply read is that of the next request.
TEST_F(GetCommand, UnservedTableNamesAreIgnoredAndTheConnectionGoesOn) {
  Type type;
  type.name = "T";
  const oid_t typeOid = seed->add(type);
  const oid_t propertyOid = seed->add(property("9"));
  struct Case {
    int32_t command;
    const char* table;
  };
  const Case cases[] = {
      {command::get, "property"},       {command::get, "Contact"},     {command::get, "Event"},
      {command::get, "HistoryContact"}, {command::get, "type"},        {command::get, "Type "},
      {command::get, ""},               {command::update, "EmpMsgCheck"}, {command::update, "contact"},
      {command::remove, "EmpMsgCheck"}, {command::remove, "Nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    startRequest(admin(), c.table, propertyOid);
    admin().writeInt32(propertyOid);
    admin().writeUInt8(0);
    ASSERT_TRUE(admin().sendCommand(c.command));
    startRequest(admin(), "Type", typeOid);
    ASSERT_EQ(statusOf(admin(), command::get), -1);
    EXPECT_EQ(readReplyRecord<Type>(admin()).oid, typeOid);
    EXPECT_TRUE(replyReadWhole(admin()));
  }
  EXPECT_TRUE(seed->exists<Property>(propertyOid));
}

}  // namespace
}  // namespace records_test
