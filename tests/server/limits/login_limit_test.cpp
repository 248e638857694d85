// Client slots are few (one per agent) and belong to logged-in sessions: a
// connection that does not log in holds none, and is closed at its login
// deadline however it keeps itself busy.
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

// Connections that never log in, silent, trickling a login or keeping
// alive, hold no slot: with two slots an agent who connects after them logs
// in at once, long before their login deadline, and each of them is closed
// at that deadline however it keeps itself busy. Logged in, the agent is
// bound by the command time limit only.
TEST(LoginTimeLimit, ConnectionsThatDoNotLogInCannotKeepAnAgentOut) {
  constexpr auto loginLimit = 5s;
  testserver::TestServer server(2, {.login = loginLimit, .command = 60s});
  const auto start = Clock::now();
  std::vector<std::unique_ptr<IdlePeer>> peers;
  for (IdlePeer::Kind kind : {IdlePeer::Silent, IdlePeer::Silent, IdlePeer::TricklingRequest, IdlePeer::KeepingAlive}) {
    peers.push_back(std::make_unique<IdlePeer>(server.port(), kind));
    ASSERT_TRUE(peers.back()->connected());
  }

  testserver::TestClient agent(server.port());
  ASSERT_EQ(agent.login(), server.adminOid());
  EXPECT_LT(Clock::now() - start, loginLimit);  // the peers' deadline used to come first
  for (auto& peer : peers) EXPECT_TRUE(peer->closedByServer());
  EXPECT_GE(Clock::now() - start, loginLimit);

  // Past the agent's own login limit.
  std::this_thread::sleep_for(loginLimit + 500ms);
  writeRecordRequestHead(agent.con, "Employee", server.adminOid());
  ASSERT_TRUE(agent.request(command::get));
  EXPECT_EQ(agent.con.readInt32(), reply::done);
}

}  // namespace
}  // namespace limitstest
