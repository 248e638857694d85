/*
 * Checks which session commands the server answers. The five record commands close the connection
 * unanswered without a login, and are served once the client has logged in. Reserved or
 * out-of-range indices close the connection even after a login.
 */
#include "session_fixture.h"
#include "shared/wire/record_requests.h"

namespace {

using testserver::TestClient;

TEST_F(SessionCommands, RecordCommandsNeedALogin) {
  // Each index gets a fresh connection, because the refused command ends the one it arrives on.
  for (int32_t index : {command::get, command::insert, command::update, command::remove, command::list}) {
    SCOPED_TRACE(index);
    TestClient client(server.port());
    client.con.writeString("Employee");
    client.con.writeInt32(server.adminOid());
    ASSERT_TRUE(client.send(index));
    EXPECT_TRUE(client.closedWithoutReply());
  }
  // A command refused for lack of a login leaves no row in the failed-command log.
  EXPECT_EQ(failedCommandRows(), 0);
}

TEST_F(SessionCommands, RecordCommandsAreServedAfterLogin) {
  TestClient client(server.port());
  ASSERT_EQ(client.login(), server.adminOid());
  // The record head carries the class name and an object id, here the administrator's own record.
  writeRecordRequestHead(client.con, "Employee", server.adminOid());
  ASSERT_TRUE(client.request(command::get));
  EXPECT_EQ(readStatus(client.con), reply::done);  // found; the record follows
}

TEST_F(SessionCommands, ReservedAndUnknownIndicesCloseTheConnection) {
  // Indices 3 and 4 are reserved, command::count is one past the last command, and -1 is below the
  // range.
  for (int32_t index : {3, 4, command::count, -1}) {
    SCOPED_TRACE(index);
    TestClient client(server.port());
    ASSERT_EQ(client.login(), server.adminOid());
    ASSERT_TRUE(client.send(index));
    EXPECT_TRUE(client.closedWithoutReply());
  }
  // Every closed connection has also left the login list.
  EXPECT_TRUE(waitForLoginRows(0));
}

}  // namespace
