// Client slots are few (one per agent): a connection that does not log in
// holds one only briefly, however it keeps itself busy.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "idle_peer.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/record_requests.h"
#include "support/test_server.h"

namespace limitstest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Two slots taken by two silent connections and then by two slow senders:
// each is closed once the login time limit has passed, so an agent who
// connects after them logs in after about two such limits, long before the
// command time limit that used to hold them. Logged in, the agent is bound
// by the command time limit only.
TEST(LoginTimeLimit, ConnectionsThatDoNotLogInCannotKeepAnAgentOut) {
  constexpr auto loginLimit = 2s;
  testserver::TestServer server(2, {.login = loginLimit, .command = 60s});
  // Timed from before any peer has a slot: the agent's wait holds both of
  // their turns however slowly this thread goes on.
  const auto start = Clock::now();
  std::vector<std::unique_ptr<IdlePeer>> peers;
  for (IdlePeer::Kind kind : {IdlePeer::Silent, IdlePeer::Silent, IdlePeer::TricklingRequest, IdlePeer::KeepingAlive}) {
    peers.push_back(std::make_unique<IdlePeer>(server.port(), kind));
    ASSERT_TRUE(peers.back()->connected());
  }

  // Every peer's connection is made: the agent queues behind them.
  testserver::TestClient agent(server.port());
  ASSERT_EQ(agent.login(), server.adminOid());
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, loginLimit);  // the slots were theirs until the limit
  EXPECT_LT(waited, 30s);         // the command time limit alone would take 60
  for (auto& peer : peers) EXPECT_TRUE(peer->closedByServer());

  // Past the agent's own login limit, which began when it got its slot.
  std::this_thread::sleep_for(loginLimit + 500ms);
  writeRecordRequestHead(agent.con, "Employee", server.adminOid());
  ASSERT_TRUE(agent.request(command::get));
  EXPECT_EQ(agent.con.readInt32(), reply::done);
}

}  // namespace
}  // namespace limitstest
