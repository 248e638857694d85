/*
 * Tests the server's list of logged-in sessions. Each login adds a row with the employee, name,
 * peer address and login time. A logout or a dropped connection removes only that connection's
 * row, even if the employee has been deleted meanwhile. A second login on the same connection
 * replaces its row, while a refused one leaves the row alone. SessionRegistry is also tested
 * directly: it reports each add and remove to its listener, with serial numbers in order.
 */
#include <regex>

#include "platform/big5.h"
#include "session_fixture.h"
#include "shared/records/permissions.h"

namespace {

using testserver::TestClient;

TEST_F(SessionCommands, EachLoginMakesARowAndLogoutRemovesOnlyItsOwn) {
  TestClient first(server.port());
  TestClient second(server.port());
  ASSERT_EQ(first.login(), server.adminOid());
  ASSERT_EQ(second.login(), server.adminOid());

  std::vector<LoginRow> rows = server.logins().snapshot();
  ASSERT_EQ(rows.size(), 2u);
  // totalLoginText turns the count into the text that shows the total number of logins.
  EXPECT_EQ(totalLoginText(rows.size()), "總登入: 2");
  for (const LoginRow& row : rows) {
    EXPECT_EQ(row.employee, server.adminOid());
    EXPECT_EQ(row.name, "Adminstrator");
    EXPECT_EQ(row.peer, "127.0.0.1");
    // loginTime must read YYYY/MM/DD HH:MM:SS.
    EXPECT_TRUE(std::regex_match(row.loginTime, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)")));
  }
  // After the first client logs out, the only row left must carry this session id, so the logout
  // removed the other row.
  const SessionId secondSession = rows[1].session;

  ASSERT_TRUE(first.send(command::logout));
  EXPECT_TRUE(first.closedWithoutReply());
  // Rows go away after the server sees the close, so the test polls instead of reading at once.
  ASSERT_TRUE(waitForLoginRows(1));
  rows = server.logins().snapshot();
  EXPECT_EQ(rows[0].session, secondSession);
  EXPECT_EQ(totalLoginText(server.logins().count()), "總登入: 1");
}

TEST_F(SessionCommands, ABrokenConnectionLeavesTheList) {
  auto client = std::make_unique<TestClient>(server.port());
  ASSERT_EQ(client->login(), server.adminOid());
  ASSERT_EQ(server.logins().count(), 1u);
  // Destroying the client drops the socket, and the server must notice and remove the row by
  // itself.
  client.reset();  // closes the socket without a logout
  EXPECT_TRUE(waitForLoginRows(0));
}

TEST_F(SessionCommands, LogoutWithoutASessionKeepsTheConnection) {
  TestClient client(server.port());
  ASSERT_TRUE(client.send(command::logout));
  // A logout with no session leaves the connection open, so a login on it still succeeds.
  EXPECT_EQ(client.login(), server.adminOid());
}

TEST_F(SessionCommands, ASecondLoginOnOneConnectionReplacesItsRow) {
  const oid_t agentOid = addAgent(big5("陳大文"));

  TestClient client(server.port());
  ASSERT_EQ(client.login(), server.adminOid());
  ASSERT_EQ(client.login("AGENT", "secret"), agentOid);
  std::vector<LoginRow> rows = server.logins().snapshot();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].employee, agentOid);
  EXPECT_EQ(rows[0].name, big5("陳大文"));

  // A refused login leaves the session as it was.
  EXPECT_EQ(client.login("AGENT", "wrong"), loginReply::refused);
  // The session id is unchanged, so the refused login neither ended nor replaced the session.
  EXPECT_EQ(server.logins().snapshot()[0].session, rows[0].session);

  ASSERT_TRUE(client.send(command::logout));
  EXPECT_TRUE(client.closedWithoutReply());
  EXPECT_TRUE(waitForLoginRows(0));
}

TEST_F(SessionCommands, LogoutOfADeletedEmployeeStillRemovesTheRow) {
  const oid_t agentOid = addAgent();
  TestClient client(server.port());
  ASSERT_EQ(client.login("AGENT", "secret"), agentOid);

  server.database().beginTransaction(dbExclusiveLock);
  // The employee record is gone before the logout, yet the row is still found and removed.
  server.database().remove(dbReference<Employee>(agentOid));
  server.database().commit();

  ASSERT_TRUE(client.send(command::logout));
  EXPECT_TRUE(client.closedWithoutReply());
  EXPECT_TRUE(waitForLoginRows(0));
}

TEST(SessionRegistry, ListenersSeeEveryChangeInOrder) {
  SessionRegistry registry;
  std::vector<SessionChange> seen;
  registry.setListener([&](const SessionChange& change) {
    // The listener runs after the registry has changed, so the count it reads equals the change's
    // total.
    EXPECT_EQ(registry.count(), change.total);  // the listener may read the registry
    seen.push_back(change);
  });
  const SessionId a = registry.add(7, "a", "10.0.0.1");
  const SessionId b = registry.add(7, "b", "10.0.0.2");
  EXPECT_NE(a, b);
  EXPECT_TRUE(registry.remove(a));
  // Removing an id a second time returns false and fires no change: only three changes are seen,
  // two adds and one remove.
  EXPECT_FALSE(registry.remove(a));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].kind, SessionChange::Removed);
  EXPECT_EQ(seen[2].row.name, "a");
  // Serials start at 1 and rise by one per change.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].serial, i + 1);
  EXPECT_EQ(registry.changeCount(), 3u);
  // After a is removed, b is the only row left.
  EXPECT_EQ(registry.snapshot()[0].session, b);
}

}  // namespace
