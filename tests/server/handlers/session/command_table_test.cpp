#include "session_fixture.h"

namespace {

using testserver::TestClient;

TEST_F(SessionCommands, RecordCommandsNeedALogin) {
  for (int32_t command = 5; command <= 9; ++command) {
    SCOPED_TRACE(command);
    TestClient client(server.port());
    client.con.writeString("Employee");
    client.con.writeInt32(server.adminOid());
    ASSERT_TRUE(client.send(command));
    EXPECT_TRUE(client.closedWithoutReply());
  }
  EXPECT_EQ(failedCommandRows(), 0);
}

TEST_F(SessionCommands, RecordCommandsAreServedAfterLogin) {
  TestClient client(server.port());
  ASSERT_EQ(client.login(), server.adminOid());
  client.con.writeString("Employee");
  client.con.writeInt32(server.adminOid());
  ASSERT_TRUE(client.request(5));
  EXPECT_EQ(client.con.readInt32(), -1);  // found; the record follows
}

TEST_F(SessionCommands, ReservedAndUnknownIndicesCloseTheConnection) {
  for (int32_t command : {3, 4, 12, -1}) {
    SCOPED_TRACE(command);
    TestClient client(server.port());
    ASSERT_EQ(client.login(), server.adminOid());
    ASSERT_TRUE(client.send(command));
    EXPECT_TRUE(client.closedWithoutReply());
  }
  EXPECT_TRUE(waitForLoginRows(0));
}

}  // namespace
