// Contacts and events added under a property, and contacts under a sale
// deal, over loopback: the owner check, the owner stamp and event placement.
#include <vector>

#include "insert_requests.h"
#include "platform/big5.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace records_test {
namespace {

// Event dates are stamps in seconds, so a day is 86400 of them and monthStart + 10 * day lies ten
// days after the base stamp.
constexpr int32_t day = 86400;
constexpr int32_t monthStart = 1700000000;

class InsertSubRecordCommand : public RecordCommands {
 protected:
  // Takes the connection as a parameter so the test can insert as an agent and then expect that
  // agent as the property's updater; insertEvent always goes through the administrator.
  int32_t insertContact(WWWconnection& con, oid_t property, uint8_t version, const Contact& c) {
    WWWconnection& out = insertRequest(con, "Contact");
    out.writeInt32(property);
    out.writeUInt8(version);
    writeContact(c, out);
    return insertReply(con);
  }
  int32_t insertEvent(oid_t property, uint8_t version, const Event& e) {
    WWWconnection& out = insertRequest(admin(), "Event");
    out.writeInt32(property);
    out.writeUInt8(version);
    writeEvent(e, out);
    return insertReply(admin());
  }
  std::vector<int32_t> eventDates(oid_t property) {
    std::vector<int32_t> dates;
    for (const auto& ref : seed->get<Property>(property).events) dates.push_back(seed->get<Event>(ref.getOid()).transDate.stamp);
    return dates;
  }
};

// The request is the property's oid, the version the client read and then the contact. A refusal
// creates nothing. A success appends the contact and stamps the property with the session's
// employee.
TEST_F(InsertSubRecordCommand, ContactNeedsTheCurrentVersionAndStampsTheProperty) {
  const oid_t agent = addAgent("agent");
  const auto agentCon = connectAs(agent);
  const oid_t property = seed->addWith(sampleProperty("1", 7), {sampleContact("A", "1")}, {});

  // The stored version is 7, so 6 is a conflict (-3).
  EXPECT_EQ(insertContact(*agentCon, property, 6, sampleContact("B", "2")), -3);
  // The version is right but the property does not exist, which is -2.
  EXPECT_EQ(insertContact(*agentCon, 999999, 7, sampleContact("B", "2")), -2);
  // Neither refusal left a contact row or moved the version.
  EXPECT_EQ(seed->count<Contact>(), 1);
  EXPECT_EQ(seed->get<Property>(property).version, 7);

  const int32_t before = now();
  const int32_t contact = insertContact(*agentCon, property, 7, sampleContact("陳太", "3"));
  ASSERT_GT(contact, 0);
  const Property stored = seed->get<Property>(property);
  ASSERT_EQ(stored.contacts.length(), 2u);
  // The new contact goes after the seeded one, at index 1.
  EXPECT_EQ(stored.contacts[1].getOid(), contact);
  EXPECT_EQ(seed->get<Contact>(contact).name, big5("陳太"));
  // The accepted insert moves the version one up, from 7 to 8.
  EXPECT_EQ(stored.version, 8);
  EXPECT_EQ(stored.updateEmployee.getOid(), agent);
  EXPECT_GE(stored.lastUpdate.stamp, before);
}

// Stored events dated the 10th, 8th and 5th: a new one goes before the
// first stored event dated earlier, so after stored events of its own time.
TEST_F(InsertSubRecordCommand, EventIsPlacedNewestFirst) {
  // place is the index the new event must hold in the property's events array.
  struct Case {
    int dayOfMonth;
    std::size_t place;
  };
  // With stored 10, 8 and 5: day 8 goes before the 5, so index 2. Day 12 goes first, index 0. Day
  // 1 has nothing earlier, so it ends up last at index 3. Day 10 goes after the stored 10, index
  // 1. Day 5 goes after the stored 5, also last at 3.
  for (const Case c : {Case{8, 2}, Case{12, 0}, Case{1, 3}, Case{10, 1}, Case{5, 3}}) {
    SCOPED_TRACE(c.dayOfMonth);
    // Each case seeds its own property at version 0 with the same three events.
    const oid_t property = seed->addWith(sampleProperty(std::to_string(c.dayOfMonth).c_str(), 0), {},
                                         {sampleEvent(monthStart + 10 * day, 0, "10"),
                                          sampleEvent(monthStart + 8 * day, 0, "8"),
                                          sampleEvent(monthStart + 5 * day, 0, "5")});
    const int32_t date = monthStart + c.dayOfMonth * day;
    const int32_t event = insertEvent(property, 0, sampleEvent(date, adminOid(), "new"));
    ASSERT_GT(event, 0);
    const Property stored = seed->get<Property>(property);
    ASSERT_EQ(stored.events.length(), 4u);
    EXPECT_EQ(stored.events[c.place].getOid(), event);
    // Inserting an event stamps the property too, so version 0 becomes 1.
    EXPECT_EQ(stored.version, 1);
  }
}

// Stored 200 and sent 201: a version ahead of the stored one is refused like one behind. The event
// count stays 1 and the array keeps its single entry.
TEST_F(InsertSubRecordCommand, StaleEventCreatesNothing) {
  const oid_t property = seed->addWith(sampleProperty("1", 200), {}, {sampleEvent(5, 0, "x")});
  EXPECT_EQ(insertEvent(property, 201, sampleEvent(6, adminOid(), "y")), -3);
  EXPECT_EQ(seed->count<Event>(), 1);
  EXPECT_EQ(seed->get<Property>(property).events.length(), 1u);
}

TEST_F(InsertSubRecordCommand, SaleDealContactGoesToTheDealAndNeverTouchesTheProperty) {
  const oid_t property = seed->add(sampleProperty("1", 4));
  History deal;
  deal.property = dbReference<Property>(property);
  const oid_t dealOid = seed->addWith(deal, {sampleContact("A", "1")}, {});

  // A deal contact's request names only the target deal, with no version byte, unlike a property's
  // sub-records.
  auto insertHistoryContact = [&](oid_t target) {
    WWWconnection& out = insertRequest(admin(), "HistoryContact");
    out.writeInt32(target);
    writeContact(sampleContact("買家", "5"), out);
    return insertReply(admin());
  };
  EXPECT_EQ(insertHistoryContact(999999), -2);
  EXPECT_EQ(insertHistoryContact(property), -2);  // a property is not a deal
  EXPECT_EQ(seed->count<Contact>(), 1);

  const int32_t contact = insertHistoryContact(dealOid);
  ASSERT_GT(contact, 0);
  const History stored = seed->get<History>(dealOid);
  ASSERT_EQ(stored.contacts.length(), 2u);
  EXPECT_EQ(stored.contacts[1].getOid(), contact);
  // The deal contact left the property's version at 4 and its contact list empty.
  EXPECT_EQ(seed->get<Property>(property).version, 4);
  EXPECT_TRUE(seed->get<Property>(property).contacts.empty());
}

}  // namespace
}  // namespace records_test
