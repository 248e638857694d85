// Inserting a property with its contacts and events over loopback.
#include <vector>

#include "insert_requests.h"
#include "platform/big5.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace records_test {
namespace {

// Fixture for property inserts: every property it builds sits on one building seeded in SetUp.
class InsertPropertyCommand : public RecordCommands {
 protected:
  void SetUp() override {
    // The base set-up runs first so seed is ready for the building.
    RecordCommands::SetUp();
    Building building;
    building.name = "B";
    buildingOid = seed->add(building);
  }
  // Builds a property on that building with a fixed create date of 5000, which the insert keeps as
  // sent.
  Property flat(const char* floor) {
    Property p = sampleProperty(floor);
    p.building = dbReference<Building>(buildingOid);
    p.createDate = dbDateTime(5000);
    p.createEmployee = dbReference<Employee>(adminOid());
    return p;
  }
  // Writes a property request with these contacts and events.
  void writePropertyRequest(WWWconnection& con, const Property& p, const std::vector<Contact>& contacts,
                            const std::vector<Event>& events) {
    // Wire order is the table name and property, then an int32 contact count and the contacts,
    // then an int32 event count and the events.
    writeProperty(p, insertRequest(con, "Property"));
    con.writeInt32(static_cast<int32_t>(contacts.size()));
    for (const Contact& c : contacts) writeContact(c, con);
    con.writeInt32(static_cast<int32_t>(events.size()));
    for (const Event& e : events) writeEvent(e, con);
  }
  // Checks the property total against the argument and that no contact or event exists, since this
  // fixture never seeds any.
  void expectNothingCreated(int properties) {
    EXPECT_EQ(seed->count<Property>(), properties);
    EXPECT_EQ(seed->count<Contact>(), 0);
    EXPECT_EQ(seed->count<Event>(), 0);
  }
  oid_t buildingOid = 0;
};

TEST_F(InsertPropertyCommand, ContactsAndEventsAreStoredInTheOrderSent) {
  // Captured before the request so the server-set lastUpdate can be bracketed between the two
  // clock reads.
  const int32_t before = now();
  writePropertyRequest(admin(), flat("12"), {sampleContact("陳先生", "91234567"), sampleContact("李小姐", "2")},
                       {sampleEvent(300, adminOid(), "睇樓"), sampleEvent(900, adminOid(), "減價")});
  const int32_t oid = insertReply(admin());
  ASSERT_GT(oid, 0);

  const Property stored = seed->get<Property>(oid);
  EXPECT_EQ(stored.oid, oid);
  // ASSERT stops the test before the indexing below if the length is wrong.
  ASSERT_EQ(stored.contacts.length(), 2u);
  EXPECT_EQ(seed->get<Contact>(stored.contacts[0].getOid()).name, big5("陳先生"));
  EXPECT_EQ(seed->get<Contact>(stored.contacts[1].getOid()).name, big5("李小姐"));
  ASSERT_EQ(stored.events.length(), 2u);
  EXPECT_EQ(seed->get<Event>(stored.events[0].getOid()).transDate.stamp, 300);  // as sent, not by date
  EXPECT_EQ(seed->get<Event>(stored.events[1].getOid()).transDate.stamp, 900);
  EXPECT_GE(stored.lastUpdate.stamp, before);
  EXPECT_LE(stored.lastUpdate.stamp, now());
  EXPECT_EQ(stored.createDate.stamp, 5000);
  EXPECT_EQ(stored.version, 7);  // as sent
  EXPECT_FLOAT_EQ(stored.averagePrice, 0.5f);
}

// The second property for floor 3 of the same building is refused with -2, and its contact and
// event are not stored either.
TEST_F(InsertPropertyCommand, SecondPropertyForOneFlatCreatesNoneOfItsContactsOrEvents) {
  writePropertyRequest(admin(), flat("3"), {}, {});
  ASSERT_GT(insertReply(admin()), 0);
  writePropertyRequest(admin(), flat("3"), {sampleContact("A", "1")}, {sampleEvent(1, adminOid(), "x")});
  EXPECT_EQ(insertReply(admin()), -2);
  expectNothingCreated(1);
}

// A count the rest of the message can't hold fails the command (no reply,
// connection closed) before anything is stored.
TEST_F(InsertPropertyCommand, ImpossibleCountsFailBeforeAnythingIsCreated) {
  // Each case pairs the count written on the wire with how many items really follow it.
  struct Case {
    const char* what;
    int32_t contactCount;
    int contactsSent;
    int32_t eventCount;
    int eventsSent;
  };
  const Case cases[] = {
      {"negative contacts", -1, 0, 0, 0},
      {"more contacts than bytes", 1000000, 2, 0, 0},
      {"more contacts than sent", 3, 2, 0, 0},
      {"negative events", 1, 1, -2, 0},
      {"more events than bytes", 1, 1, 0x7fffffff, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh connection per case, since a failed command closes it.
    auto con = connectAs(adminOid());
    writeProperty(flat("9"), insertRequest(*con, "Property"));
    con->writeInt32(c.contactCount);
    for (int i = 0; i < c.contactsSent; ++i) writeContact(sampleContact("A", "1"), *con);
    con->writeInt32(c.eventCount);
    for (int i = 0; i < c.eventsSent; ++i) writeEvent(sampleEvent(1, adminOid(), "x"), *con);
    // The server closes the connection instead of replying, and nothing is left stored.
    EXPECT_EQ(insertReply(*con), noReply);
    expectNothingCreated(0);
  }
}

}  // namespace
}  // namespace records_test
