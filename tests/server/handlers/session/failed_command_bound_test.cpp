// No peer can grow the failed-command log without bound: per hour only a
// bounded number of failures are stored as rows for each address without a
// login and for each logged-in employee.
#include "session_fixture.h"

namespace {

using testserver::TestClient;

constexpr int bound = 20;  // the server's number per source and hour

// Command 0 with no client program in the working folder fails and ends the
// connection: one row per connection, up to the bound.
TEST_F(SessionCommands, FailuresWithoutALoginStopBeingStoredPastTheHourlyBound) {
  for (int i = 0; i < bound + 5; ++i) {
    TestClient peer(server.port());
    ASSERT_TRUE(peer.send(command::clientProgram));
    EXPECT_TRUE(peer.closedWithoutReply());
  }
  EXPECT_EQ(failedCommandRows(), bound);

  // A logged-in employee's failures have a bound of their own.
  TestClient admin(server.port());
  ASSERT_EQ(admin.login(), server.adminOid());
  ASSERT_TRUE(admin.send(command::clientProgram));
  EXPECT_TRUE(admin.closedWithoutReply());
  EXPECT_EQ(failedCommandRows(), bound + 1);
}

// The same employee logging in again and again shares one bound.
TEST_F(SessionCommands, AnEmployeesFailuresStopBeingStoredPastTheHourlyBound) {
  for (int i = 0; i < bound + 5; ++i) {
    TestClient admin(server.port());
    ASSERT_EQ(admin.login(), server.adminOid());
    ASSERT_TRUE(admin.send(command::clientProgram));
    EXPECT_TRUE(admin.closedWithoutReply());
  }
  EXPECT_EQ(failedCommandRows(), bound);
}

}  // namespace
