// ClientSession against the real server in the test process, and against a
// scripted peer that breaks off its replies.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "client/session/client_session.h"
#include "client/support/client_fixture.h"
#include "client/support/scripted_peer.h"
#include "platform/big5.h"

namespace {

using namespace std::chrono_literals;
using clienttest::ScriptedPeer;

class ClientSessionTest : public clienttest::ClientWindowTest {};

TEST_F(ClientSessionTest, LoginTakesTheEmployeeAndItsRecord) {
  EXPECT_TRUE(session().connected());
  EXPECT_EQ(session().currentEmployee.oid, server().adminOid());
  EXPECT_EQ(session().currentEmployee.id, "ADMIN");
  EXPECT_EQ(session().employeeName, "Adminstrator");
  EXPECT_EQ(session().currentEmployee.permission, 0x1ffff);
  EXPECT_TRUE(session().allows(permManageEmployees));
}

TEST_F(ClientSessionTest, RefusedLoginsLeaveNoSocket) {
  auto client = newSession();
  client->serverAddress = "127.0.0.1:" + std::to_string(server().port());
  client->loginId = "ADMIN";
  client->loginPassword = "WRONG";
  ASSERT_TRUE(client->connect());
  EXPECT_EQ(client->login().outcome, LoginResult::Refused);
  EXPECT_FALSE(client->connected());
  // Without a socket nothing is sent.
  EXPECT_EQ(client->login().outcome, LoginResult::NotSent);
}

TEST_F(ClientSessionTest, RecordCallsGetInsertUpdateAndDelete) {
  District district;
  district.name = big5("北角");
  const RequestStatus inserted = session().insert(district);
  ASSERT_TRUE(inserted.isNewOid());
  const int32_t oid = inserted.code;

  const auto districts = session().listWhole(listName::district);
  ASSERT_TRUE(districts.has_value());
  ASSERT_EQ(districts->size(), 1u);
  EXPECT_EQ(districts->front().name, big5("北角"));

  District read;
  ASSERT_TRUE(session().get(oid, read).isDone());
  EXPECT_EQ(read.name, big5("北角"));
  EXPECT_EQ(read.oid, oid);

  read.name = big5("東區");
  EXPECT_TRUE(session().update(oid, read).isDone());
  // The version has moved on: the same change again is somebody else's.
  EXPECT_TRUE(session().update(oid, read).is(RequestStatus::conflict));
  EXPECT_EQ(stored().get<District>(oid).name, big5("東區"));

  EXPECT_TRUE(session().remove("District", oid).isDone());
  District gone;
  gone.name = "kept";
  EXPECT_TRUE(session().get(oid, gone).is(RequestStatus::refused));
  EXPECT_EQ(gone.name, "kept");
  EXPECT_TRUE(session().connected());
}

TEST_F(ClientSessionTest, MessageCheckCountsMessagesForTheEmployee) {
  const std::optional<int32_t> count = session().checkMessages();
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(*count, 0);
}

TEST_F(ClientSessionTest, LogoutEndsTheSessionOnTheServer) {
  session().logout();
  EXPECT_FALSE(session().connected());
  EXPECT_FALSE(session().checkMessages().has_value());
}

TEST_F(ClientSessionTest, RefusedConnectionsAreTriedAgainAfterAPause) {
  int freePort;
  {
    TcpSocket probe;
    ASSERT_TRUE(probe.listen("127.0.0.1:0", 1));
    freePort = probe.localPort();
  }
  ClientSession client;
  std::vector<std::chrono::milliseconds> pauses;
  client.setConnectPolicy({5, 5000ms}, [&](std::chrono::milliseconds pause) { pauses.push_back(pause); });
  client.serverAddress = "127.0.0.1:" + std::to_string(freePort);
  EXPECT_FALSE(client.connect());
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(4, 5000ms));
}

// A reply that breaks off: the session drops its socket, reports the loss
// once, and every later request fails at once without a byte sent.
struct BrokenReply {
  const char* name;
  std::string reply;
  ScriptedPeer::End end;
};

class BrokenReplyTest : public ::testing::TestWithParam<BrokenReply> {};

TEST_P(BrokenReplyTest, LosesTheConnectionOnceAndSendsNothingMore) {
  ScriptedPeer peer({GetParam().reply}, GetParam().end);
  ClientSession client;
  client.setConnectPolicy({1, 0ms});
  client.setTransferLimit(300ms);
  client.serverAddress = "127.0.0.1:" + std::to_string(peer.port());
  int losses = 0;
  client.setLossHandler([&] { ++losses; });
  ASSERT_TRUE(client.connect());

  District district;
  district.name = "kept";
  EXPECT_TRUE(client.get(5, district).lost);
  EXPECT_EQ(district.name, "kept");
  EXPECT_FALSE(client.connected());
  EXPECT_EQ(losses, 1);

  EXPECT_FALSE(client.checkMessages().has_value());
  EXPECT_TRUE(client.request(command::update, [](WWWconnection& con) { con.writeInt32(1); }).lost);
  EXPECT_EQ(losses, 1);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(peer.receivedAfterScript(), "");
  EXPECT_EQ(peer.requestsSeen(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BrokenReplyTest,
    ::testing::Values(
        BrokenReply{"StallsInsideTheLength", std::string("\x08\x00", 2), ScriptedPeer::End::Stall},
        BrokenReply{"StallsInsideTheBody", ScriptedPeer::cutShort(ScriptedPeer::int32(-1) + "abc", 6),
                    ScriptedPeer::End::Stall},
        BrokenReply{"ClosesInsideTheBody", ScriptedPeer::cutShort(ScriptedPeer::int32(-1) + "abc", 5),
                    ScriptedPeer::End::Close},
        BrokenReply{"ClosesWithoutAReply", "", ScriptedPeer::End::Close},
        // A whole message that ends inside the record it announces.
        BrokenReply{"EndsInsideTheRecord", ScriptedPeer::framed(ScriptedPeer::int32(-1) + std::string("ab\0", 3)),
                    ScriptedPeer::End::Stall}),
    [](const ::testing::TestParamInfo<BrokenReply>& info) { return std::string(info.param.name); });

TEST(ClientLoginReplyTest, OnlyAnOidAboveZeroOpensASession) {
  for (const int32_t status : {0, -1, -4, -3}) {
    ScriptedPeer peer({ScriptedPeer::framed(ScriptedPeer::int32(status))}, ScriptedPeer::End::Stall);
    ClientSession client;
    client.setConnectPolicy({1, 0ms});
    client.setTransferLimit(300ms);
    client.serverAddress = "127.0.0.1:" + std::to_string(peer.port());
    ASSERT_TRUE(client.connect());
    const LoginResult reply = client.login();
    EXPECT_EQ(reply.outcome, status == -3 ? LoginResult::WrongVersion : LoginResult::Refused) << status;
    EXPECT_FALSE(client.connected());
  }
}

}  // namespace
