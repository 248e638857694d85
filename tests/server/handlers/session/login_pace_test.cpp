// Refused logins over the wire: from one address they are answered ever
// later, the right password then still gets in, and a waiting login holds
// its slot no longer than the login deadline allows. Times are the server's
// own steady clock, read around each exchange.
#include <chrono>

#include "session_fixture.h"
#include "support/wait_until.h"
#include "shared/records/permissions.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testserver::TestClient;

// Short delays, so the test is quick; the doubling is the server's.
const LoginThrottle::Limits quickPace{.freeRefusals = 3, .firstDelay = 200ms, .longestDelay = 800ms,
                                      .forgetAfter = 15min};

TEST_F(SessionCommands, RefusedLoginsFromOneAddressAreAnsweredEverLater) {
  server.handlers().loginThrottle.setLimits(quickPace);
  TestClient client(server.port());
  const std::size_t linesBefore = server.log().lines().size();
  const std::chrono::milliseconds leastWaits[] = {0ms, 0ms, 0ms, 200ms, 400ms, 800ms, 800ms};
  for (const auto least : leastWaits) {
    const auto sent = Clock::now();
    EXPECT_EQ(client.login(testserver::adminId, "GUESS"), loginReply::refused);
    EXPECT_GE(Clock::now() - sent, least);
  }
  // Every refusal is still logged.
  EXPECT_EQ(server.log().lines().size(), linesBefore + std::size(leastWaits));

  // The right password waits its turn too, then gets in; a new connection
  // from the address starts afresh.
  const auto sent = Clock::now();
  EXPECT_EQ(client.login(), server.adminOid());
  EXPECT_GE(Clock::now() - sent, 800ms);
  EXPECT_EQ(server.handlers().loginThrottle.trackedPeers(), 0u);
  TestClient next(server.port());
  EXPECT_EQ(next.login(), server.adminOid());
}

// A new connection per guess changes nothing: the address is what counts.
TEST_F(SessionCommands, ANewConnectionPerGuessWaitsAsLong) {
  server.handlers().loginThrottle.setLimits(quickPace);
  for (int i = 0; i < 3; ++i) {
    TestClient guesser(server.port());
    EXPECT_EQ(guesser.login(testserver::adminId, "GUESS"), loginReply::refused);
  }
  TestClient guesser(server.port());
  const auto sent = Clock::now();
  EXPECT_EQ(guesser.login(testserver::adminId, "GUESS"), loginReply::refused);
  EXPECT_GE(Clock::now() - sent, 200ms);
}

// A login whose turn comes after its connection's login deadline is not
// checked: the connection ends unanswered and frees its slot, and the
// address's turns stay as they were.
TEST(LoginPace, ATurnPastTheLoginDeadlineEndsTheConnectionUnchecked) {
  testserver::TestServer server(2, {.login = 2s});
  server.handlers().loginThrottle.setLimits({.freeRefusals = 1, .firstDelay = 60s, .longestDelay = 60s,
                                             .forgetAfter = 15min});
  TestClient first(server.port());
  EXPECT_EQ(first.login(testserver::adminId, "GUESS"), loginReply::refused);
  const std::size_t lines = server.log().lines().size();
  TestClient second(server.port());
  second.con.writeInt32(protocolVersion);
  second.con.writeInt32(0);
  second.con.writeString(testserver::adminId);
  second.con.writeString(testserver::adminPassword);
  const auto sent = Clock::now();
  ASSERT_TRUE(second.send(command::login));
  EXPECT_TRUE(second.closedWithoutReply());
  EXPECT_LT(Clock::now() - sent, 60s);  // its turn was not waited for
  EXPECT_EQ(server.log().lines().size(), lines);
}

// A login waiting for its turn holds its worker only while the connection
// lasts: a server that stops ends the wait at once.
TEST(LoginPace, AStoppingServerEndsAWaitingLogin) {
  testserver::TestServer server(2);
  server.handlers().loginThrottle.setLimits({.freeRefusals = 1, .firstDelay = 20s, .longestDelay = 20s,
                                             .forgetAfter = 15min});
  TestClient first(server.port());
  EXPECT_EQ(first.login(testserver::adminId, "GUESS"), loginReply::refused);
  TestClient waiting(server.port());
  waiting.con.writeInt32(protocolVersion);
  waiting.con.writeInt32(0);
  waiting.con.writeString(testserver::adminId);
  waiting.con.writeString(testserver::adminPassword);
  ASSERT_TRUE(waiting.send(command::login));
  ASSERT_TRUE(waitUntil([&] { return server.commandsBegun(command::login) == 2; }));
  const auto stopping = Clock::now();
  server.stopServing();
  EXPECT_LT(Clock::now() - stopping, 20s);
  EXPECT_TRUE(waiting.closedWithoutReply());
}

}  // namespace
