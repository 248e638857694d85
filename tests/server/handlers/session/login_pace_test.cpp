// Refused logins over the wire: from one address they are answered ever
// later, the right password then still gets in, and a waiting login is
// closed unchecked when its turn would come after its login deadline. Times are the server's
// own steady clock, read as it logs each refusal.
#include <chrono>
#include <mutex>
#include <vector>

#include "server/handlers/session/server_log.h"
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

// When the server logged each refusal, read on its own clock as it logs:
// the pace counts from one refusal to the next check.
class RefusalTimes {
 public:
  explicit RefusalTimes(ServerLog& log) : log_(log) {
    log_.setListener([this](const std::string&) {
      std::lock_guard lock(mutex_);
      times_.push_back(Clock::now());
    });
  }
  ~RefusalTimes() { log_.setListener(nullptr); }
  std::vector<Clock::time_point> times() const {
    std::lock_guard lock(mutex_);
    return times_;
  }

 private:
  ServerLog& log_;
  mutable std::mutex mutex_;
  std::vector<Clock::time_point> times_;
};

// Refusal i came at least this long after refusal i-1 (the first three free).
const std::chrono::milliseconds leastGaps[] = {0ms, 0ms, 200ms, 400ms, 800ms, 800ms};

void expectPaced(const std::vector<Clock::time_point>& refusals) {
  ASSERT_EQ(refusals.size(), std::size(leastGaps) + 1);
  for (std::size_t i = 1; i < refusals.size(); ++i) EXPECT_GE(refusals[i] - refusals[i - 1], leastGaps[i - 1]) << i;
}

TEST_F(SessionCommands, RefusedLoginsFromOneAddressAreAnsweredEverLater) {
  server.handlers().loginThrottle.setLimits(quickPace);
  RefusalTimes refusals(server.log());
  TestClient client(server.port());
  for (std::size_t i = 0; i <= std::size(leastGaps); ++i)
    EXPECT_EQ(client.login(testserver::adminId, "GUESS"), loginReply::refused);
  expectPaced(refusals.times());  // every refusal is still logged, ever later

  // The right password waits its turn too, then gets in; a new connection
  // from the address starts afresh.
  EXPECT_EQ(client.login(), server.adminOid());
  EXPECT_GE(Clock::now() - refusals.times().back(), 800ms);
  EXPECT_EQ(server.handlers().loginThrottle.trackedPeers(), 0u);
  TestClient next(server.port());
  EXPECT_EQ(next.login(), server.adminOid());
}

// A new connection per guess changes nothing: the address is what counts.
TEST_F(SessionCommands, ANewConnectionPerGuessWaitsAsLong) {
  server.handlers().loginThrottle.setLimits(quickPace);
  RefusalTimes refusals(server.log());
  for (std::size_t i = 0; i <= std::size(leastGaps); ++i) {
    TestClient guesser(server.port());
    EXPECT_EQ(guesser.login(testserver::adminId, "GUESS"), loginReply::refused);
  }
  expectPaced(refusals.times());
}

// Knowing one password doesn't speed up guessing another: an agent's own
// accepted login after every wrong administrator password leaves those
// refusals their pace.
TEST_F(SessionCommands, AnotherEmployeesAcceptedLoginKeepsTheGuessesPaced) {
  server.handlers().loginThrottle.setLimits(quickPace);
  const oid_t agentOid = addAgent();
  RefusalTimes refusals(server.log());
  TestClient guesser(server.port());
  TestClient colleague(server.port());
  for (std::size_t i = 0; i <= std::size(leastGaps); ++i) {
    EXPECT_EQ(guesser.login(testserver::adminId, "GUESS"), loginReply::refused);
    EXPECT_EQ(colleague.login("AGENT", "secret"), agentOid);
  }
  expectPaced(refusals.times());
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

// A login waiting for its turn waits on the accepting side, without a
// worker: a server that stops ends the wait at once.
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
  ASSERT_TRUE(waitUntil([&] { return server.handlers().loginThrottle.reservedTurns("127.0.0.1") == 1; }));
  const auto stopping = Clock::now();
  server.stopServing();
  EXPECT_LT(Clock::now() - stopping, 20s);
  EXPECT_TRUE(waiting.closedWithoutReply());
  EXPECT_EQ(server.commandsBegun(command::login), 1);  // it never reached a worker
}

}  // namespace
