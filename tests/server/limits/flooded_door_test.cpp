// One machine on the office network floods the server with connections that
// never log in; agents at other machines must not notice. Each machine is
// played on a loopback address of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shared/protocol/protocol.h"
#include "shared/wire/record_requests.h"
#include "support/peer_flood.h"
#include "support/test_server.h"
#include "support/wait_until.h"

namespace limitstest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* flooder = "127.0.0.2";
constexpr const char* earlyAgent = "127.0.0.3";
constexpr const char* lateAgent = "127.0.0.4";

int threadsOfThisProcess() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  }
  return -1;
}

bool readsOwnRecord(testserver::TestClient& agent, oid_t employee) {
  writeRecordRequestHead(agent.con, "Employee", employee);
  return agent.request(command::get) && agent.con.readInt32() == reply::done;
}

// An agent's whole visit: connect, log in, read a record, log out.
bool visit(int port, oid_t admin) {
  testserver::TestClient agent(port, lateAgent);
  if (agent.login() != admin || !readsOwnRecord(agent, admin)) return false;
  return agent.send(command::logout) && agent.closedWithoutReply();
}

class FloodedDoor : public ::testing::TestWithParam<testserver::PeerFlood::Kind> {};

// With the new database's two slots, one of them an agent's, 64 connections
// from one machine (reconnecting whenever one is closed) leave the other
// slot free for every agent who comes. Without the lobby they held both
// slots until their login deadline, and then again.
TEST_P(FloodedDoor, AgentsAtOtherMachinesGetInAndWorkAllAlong) {
  constexpr auto loginLimit = 10s;
  testserver::TestServer server(2, {.login = loginLimit});
  testserver::TestClient early(server.port(), earlyAgent);
  ASSERT_EQ(early.login(), server.adminOid());
  const int threadsBefore = threadsOfThisProcess();

  testserver::PeerFlood flood(server.port(), flooder, 64, GetParam());
  ASSERT_TRUE(waitUntil([&] {
    return GetParam() == testserver::PeerFlood::Idle ? flood.reopened() > 0 : flood.refusals() >= 3;
  })) << "the flood never reached the server";

  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const auto start = Clock::now();
    EXPECT_TRUE(visit(server.port(), server.adminOid()));
    EXPECT_TRUE(readsOwnRecord(early, server.adminOid()));
    // Well inside the flood's own login deadline, which used to set the pace.
    EXPECT_LT(Clock::now() - start, loginLimit);
  }
  // The flood's extra threads: its own one; the server has made none.
  EXPECT_LE(threadsOfThisProcess(), threadsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Floods, FloodedDoor,
                         ::testing::Values(testserver::PeerFlood::Idle, testserver::PeerFlood::WrongPasswords),
                         [](const auto& info) {
                           return info.param == testserver::PeerFlood::Idle ? "Idle" : "WrongPasswords";
                         });

// Past the cap for one address, the oldest of its connections without a
// session is closed first; other addresses keep theirs.
TEST(FloodedDoorCaps, TheOldestConnectionsOfAnAddressGoFirstPastItsCap) {
  testserver::TestServer server(2);
  testserver::TestClient other(server.port(), lateAgent);
  ASSERT_TRUE(other.connected());
  std::vector<std::unique_ptr<testserver::TestClient>> peers;
  for (int i = 0; i < 20; ++i) {
    peers.push_back(std::make_unique<testserver::TestClient>(server.port(), flooder));
    ASSERT_TRUE(peers.back()->connected());
  }
  // The cap is 16 per address: the first 4 are closed, in order.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(peers[static_cast<std::size_t>(i)]->closedWithoutReply()) << i;
  // The newest still waits for its request, and so does the other address's.
  EXPECT_EQ(peers.back()->login(), server.adminOid());
  EXPECT_EQ(other.login(), server.adminOid());
}

// A login waiting for its address's turn is kept by the accepting side: it
// holds no slot, so with a single slot another machine's agent logs in
// meanwhile. The waiting login is checked at its turn, not before.
TEST(FloodedDoorCaps, ALoginWaitingForItsTurnHoldsNoSlot) {
  testserver::TestServer server(1);
  server.handlers().loginThrottle.setLimits({.freeRefusals = 1, .firstDelay = 60s, .longestDelay = 60s});
  testserver::TestClient guesser(server.port(), flooder);
  ASSERT_EQ(guesser.login("ADMIN", "wrong"), loginReply::refused);
  // Its next login waits a minute, in the lobby.
  testserver::TestClient waiting(server.port(), flooder);
  ASSERT_TRUE(waiting.connected());
  writeLoginRequest(waiting.con, {.id = "ADMIN", .password = testserver::adminPassword});
  ASSERT_TRUE(waiting.send(command::login));

  testserver::TestClient agent(server.port(), lateAgent);
  EXPECT_EQ(agent.login(), server.adminOid());
  EXPECT_TRUE(readsOwnRecord(agent, server.adminOid()));
  EXPECT_EQ(server.commandsBegun(command::login), 2);  // the guess and the agent's, not the waiting one
}

// Without a session, a request is gathered before any worker sees it; one
// too long for a login is refused unread, and nothing is logged.
TEST(FloodedDoorCaps, ARequestTooLongForAConnectionWithoutASessionIsClosedUnread) {
  testserver::TestServer server(1);
  testserver::TestClient peer(server.port(), flooder);
  const int32_t header[2] = {command::login, 1 << 20};
  ASSERT_TRUE(peer.sendRaw(header, sizeof header));
  EXPECT_TRUE(peer.closedWithoutReply());
  EXPECT_EQ(server.commandsBegun(command::login), 0);
  testserver::TestClient agent(server.port(), lateAgent);
  EXPECT_EQ(agent.login(), server.adminOid());
}

// A peer without a session that asks for the client program and never reads
// it holds the one slot only until its login deadline, not for the minutes a
// logged-in download may take.
TEST(FloodedDoorCaps, ADownloadWithoutASessionMustBeTakenByTheLoginDeadline) {
  constexpr auto loginLimit = 2s;
  testserver::TestServer server(1, {.login = loginLimit});
  {
    // Random bytes do not compress: far more than the socket buffers hold.
    std::ofstream program(server.folder() / "KestrelonClient", std::ios::binary);
    uint32_t bits = 12345;
    for (int i = 0; i < (32 << 20) / 4; ++i) {
      bits = bits * 1664525u + 1013904223u;
      program.write(reinterpret_cast<const char*>(&bits), sizeof bits);
    }
  }
  testserver::TestClient reader(server.port(), flooder);
  ASSERT_TRUE(reader.send(command::clientProgram));
  ASSERT_TRUE(waitUntil([&] { return server.commandsBegun(command::clientProgram) == 1; }));

  const auto start = Clock::now();
  testserver::TestClient agent(server.port(), lateAgent);
  EXPECT_EQ(agent.login(), server.adminOid());
  EXPECT_LT(Clock::now() - start, server.replyTimeLimit());
}

}  // namespace
}  // namespace limitstest
