// A peer without a login can't grow the failed-command log: per address and
// hour only a bounded number of its failures are stored as rows.
#include "session_fixture.h"

namespace {

using testserver::TestClient;

// Command 0 with no client program in the working folder fails: one row per
// connection, up to the bound; a logged-in session's failures are all kept.
TEST_F(SessionCommands, FailuresWithoutALoginStopBeingStoredPastTheHourlyBound) {
  constexpr int bound = 20;  // the server's number per address and hour
  for (int i = 0; i < bound + 5; ++i) {
    TestClient peer(server.port());
    ASSERT_TRUE(peer.send(command::clientProgram));
    EXPECT_TRUE(peer.closedWithoutReply());
  }
  EXPECT_EQ(failedCommandRows(), bound);

  TestClient admin(server.port());
  ASSERT_EQ(admin.login(), server.adminOid());
  ASSERT_TRUE(admin.send(command::clientProgram));
  EXPECT_TRUE(admin.closedWithoutReply());
  EXPECT_EQ(failedCommandRows(), bound + 1);
}

}  // namespace
