// Inserts of the main tables over loopback: generated ids and own oids, rule
// refusals that add nothing, new employees and messages dated by the server,
// table names the command does not serve, and inserts racing each other.
#include <set>
#include <thread>
#include <vector>

#include "insert_requests.h"
#include "platform/big5.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace records_test {
namespace {

class InsertMainRows : public RecordCommands {
 protected:
  template <class L>
  int32_t insertLookup(WWWconnection& con, const char* table, const std::string& name, const char* id = "") {
    L row;
    row.name = name;
    row.id = id;
    writeLookup(row, insertRequest(con, table));
    return insertReply(con);
  }
  template <class L>
  int32_t insertLookup(const char* table, const std::string& name, const char* id = "") {
    return insertLookup<L>(admin(), table, name, id);
  }
};

TEST_F(InsertMainRows, RowsWithoutIdAreNumberedFrom101AndKeepTheirOwnOid) {
  const int32_t first = insertLookup<Type>("Type", big5("住宅"));
  const int32_t second = insertLookup<Type>("Type", big5("商舖"));
  const int32_t sent = insertLookup<Type>("Type", "T3", "77");
  ASSERT_GT(first, 0);
  EXPECT_EQ(seed->get<Type>(first).id, "101");
  EXPECT_EQ(seed->get<Type>(first).oid, first);
  EXPECT_EQ(seed->get<Type>(second).id, "102");
  EXPECT_EQ(seed->get<Type>(sent).id, "77");

  const int32_t district = insertLookup<District>("District", big5("灣仔"));
  Building building;
  building.name = big5("海景大廈");
  building.district = dbReference<District>(district);
  writeBuilding(building, insertRequest(admin(), "Building"));
  const int32_t buildingOid = insertReply(admin());
  ASSERT_GT(buildingOid, 0);
  EXPECT_EQ(seed->get<Building>(buildingOid).id, "101");
  EXPECT_EQ(seed->get<Building>(buildingOid).oid, buildingOid);
}

TEST_F(InsertMainRows, RefusedRowsAddNothing) {
  ASSERT_GT(insertLookup<District>("District", big5("旺角")), 0);
  EXPECT_EQ(insertLookup<District>("District", big5("旺角")), -2);
  EXPECT_EQ(seed->count<District>(), 1);
  EXPECT_GT(insertLookup<Category>("Category", big5("旺角")), 0);  // another table may use the name

  Building nowhere;
  nowhere.name = "B";  // no district
  writeBuilding(nowhere, insertRequest(admin(), "Building"));
  EXPECT_EQ(insertReply(admin()), -2);
  EXPECT_EQ(seed->count<Building>(), 0);

  Employee twin;
  twin.id = "ADMIN";
  writeEmployee(twin, insertRequest(admin(), "Employee"));
  EXPECT_EQ(insertReply(admin()), -2);
  EXPECT_EQ(seed->count<Employee>(), 1);
}

TEST_F(InsertMainRows, NewEmployeeCountsOnlyMessagesSentAfterIt) {
  const int32_t before = now();
  Employee agent;
  agent.id = "E001";
  agent.name = big5("陳大文");
  agent.permission = 1;
  writeEmployee(agent, insertRequest(admin(), "Employee"));
  const int32_t oid = insertReply(admin());
  ASSERT_GT(oid, 0);
  const Employee stored = seed->get<Employee>(oid);
  EXPECT_EQ(stored.oid, oid);
  EXPECT_EQ(stored.name, big5("陳大文"));
  EXPECT_GE(stored.messageDate.stamp, before);
  EXPECT_LE(stored.messageDate.stamp, now());
}

// Adding an employee is managing employees: an agent cannot add a login,
// least of all one with every right.
TEST_F(InsertMainRows, OnlyEmployeeManagersAddEmployees) {
  auto agent = connectAs(addAgent("agent"));
  Employee boss;
  boss.id = "BOSS";
  boss.permission = -1;
  writeEmployee(boss, insertRequest(*agent, "Employee"));
  EXPECT_EQ(insertReply(*agent), reply::noRight);
  EXPECT_EQ(seed->count<Employee>(), 2);
  writeEmployee(boss, insertRequest(admin(), "Employee"));
  EXPECT_GT(insertReply(admin()), 0);
  EXPECT_EQ(seed->count<Employee>(), 3);
}

// The server's clock dates a message and the session's employee sends it,
// whatever the request says; sending marks the sender's messages as seen.
TEST_F(InsertMainRows, MessageIsDatedByTheServerAndSentByTheSession) {
  const oid_t agent = addAgent("agent");
  const auto agentCon = connectAs(agent);
  const int32_t before = now();
  EmpMsg message;
  message.message = big5("明天開會");
  message.transDate = dbDateTime(1000);
  message.from = dbReference<Employee>(adminOid());  // not the one sending it
  message.to = dbReference<Employee>(adminOid());
  writeEmpMsg(message, insertRequest(*agentCon, "EmpMsg"));
  const int32_t oid = insertReply(*agentCon);
  ASSERT_GT(oid, 0);

  const EmpMsg stored = seed->get<EmpMsg>(oid);
  EXPECT_EQ(stored.oid, oid);
  EXPECT_GE(stored.transDate.stamp, before);
  EXPECT_LE(stored.transDate.stamp, now());
  EXPECT_EQ(stored.from.getOid(), agent);
  EXPECT_EQ(stored.to.getOid(), adminOid());
  EXPECT_GE(seed->get<Employee>(agent).messageDate.stamp, stored.transDate.stamp);
  EXPECT_FALSE(seed->get<Employee>(adminOid()).messageDate.isValid());
}

// A name the command does not serve reads nothing more, replies nothing and
// leaves the connection usable: the next reply is the next request's.
TEST_F(InsertMainRows, UnservedTableNamesAreIgnored) {
  for (const char* table : {"contact", "type", "Property ", "EmpMsgCheck", "Nothing", ""}) {
    SCOPED_TRACE(table);
    Contact contact = sampleContact("A", "1");
    writeContact(contact, insertRequest(admin(), table));
    ASSERT_TRUE(admin().sendCommand(command::insert));
  }
  EXPECT_GT(insertLookup<Type>("Type", "T"), 0);
  EXPECT_TRUE(replyReadWhole(admin()));
  EXPECT_EQ(seed->count<Contact>(), 0);
}

// Inserts on many connections at once: one name is stored once, and rows
// numbered by the server never share an id.
TEST_F(InsertMainRows, RacingInsertsStoreOneNameAndNumberEveryRowApart) {
  // The test server serves four connections at once and the admin's is one.
  constexpr int racers = 3;
  std::vector<std::unique_ptr<WWWconnection>> cons;
  for (int i = 0; i < racers; ++i) cons.push_back(connectAs(adminOid()));
  std::vector<int32_t> sameName(racers), ownName(racers);
  std::vector<std::thread> threads;
  for (int i = 0; i < racers; ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round) {
        const std::string suffix = std::to_string(round);
        sameName[i] = insertLookup<District>(*cons[i], "District", "same" + suffix);
        ownName[i] = insertLookup<Category>(*cons[i], "Category", "c" + std::to_string(i) + "-" + suffix);
      }
      cons[i].reset();
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < racers; ++i) EXPECT_GT(ownName[i], 0);
  EXPECT_EQ(seed->count<District>(), 5);
  EXPECT_EQ(seed->count<Category>(), racers * 5);

  db.beginTransaction(dbSharedLock);
  dbCursor<Category> rows(dbCursorViewOnly, &db);
  std::set<std::string> ids;
  for (bool more = rows.select() > 0; more; more = rows.gotoNext()) ids.insert(rows->id);
  db.commit();
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(racers * 5));
}

}  // namespace
}  // namespace records_test
