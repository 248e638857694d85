// ClientSession against the real server in the test process, and against a
// scripted peer that breaks off its replies.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "client/session/client_session.h"
#include "client/support/client_fixture.h"
#include "client/support/scripted_peer.h"
#include "platform/big5.h"
#include "shared/wire/login_wire.h"
#include "support/wait_until.h"

// The one look past the session's calls: whether the server has ended the
// socket yet, before a test sends on it.
class ClientSessionProbe {
 public:
  static bool peerHasClosed(const ClientSession& session) {
    return session.connection_.sock && session.connection_.sock->peerHasClosed();
  }
};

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

// A request longer than a message may be is not sent: it fails as a failed
// send does, and the next request goes out on a new login.
TEST_F(ClientSessionTest, ARequestTooLongForOneMessageFailsAndTheNextOneGoes) {
  int losses = 0;
  session().setLossHandler([&] { ++losses; });
  const std::string tooLong(WWWconnection::maxMessageLength, 'x');
  District district;
  district.name = tooLong;
  RequestStatus status;
  EXPECT_NO_THROW(status = session().insert(district));
  EXPECT_TRUE(status.lost);
  EXPECT_EQ(losses, 1);

  district.name = big5("北角");
  EXPECT_TRUE(session().insert(district).isNewOid());
  EXPECT_EQ(stored().count<District>(), 1);
  bool sent = true;
  EXPECT_NO_THROW(sent = session().keepAlive(tooLong));
  EXPECT_FALSE(sent);
  EXPECT_EQ(losses, 2);
  const auto districts = session().listWhole(listName::district);
  ASSERT_TRUE(districts.has_value());
  EXPECT_EQ(districts->size(), 1u);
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
  client.setTransferLimit(ScriptedPeer::transferLimit);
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
  EXPECT_TRUE(client.update(5, district).lost);
  EXPECT_EQ(losses, 1);
  ASSERT_TRUE(peer.waitUntilPlayedOut()) << "the session kept its socket";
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
                    ScriptedPeer::End::Stall},
        // Lengths no reply may have: refused before anything is allocated.
        BrokenReply{"AnnouncesABodyOverTheLimit",
                    ScriptedPeer::int32(static_cast<int32_t>(WWWconnection::maxMessageLength + 1)) + "abc",
                    ScriptedPeer::End::Stall},
        BrokenReply{"AnnouncesTheLargestBody", ScriptedPeer::int32(INT32_MAX) + "abc", ScriptedPeer::End::Stall},
        BrokenReply{"AnnouncesANegativeBody", ScriptedPeer::int32(-4) + "abc", ScriptedPeer::End::Stall}),
    [](const ::testing::TestParamInfo<BrokenReply>& info) { return std::string(info.param.name); });

// A request on a connection that is already lost logs in again as the same
// employee before it is sent: whether the server restarted unnoticed or an
// earlier request found the loss. Each request is carried out exactly once.
struct LostConnection {
  const char* name;
  bool foundEarlier;  // a request failed while the server was away
};
void PrintTo(const LostConnection& lost, std::ostream* out) { *out << lost.name; }

class ResumeTest : public clienttest::ClientWindowTest, public ::testing::WithParamInterface<LostConnection> {
 protected:
  void SetUp() override {
    ClientWindowTest::SetUp();
    session().setLossHandler([this] { ++losses; });
    session().setResumeHandler([this] { ++resumes; });
  }
  // The server goes away and comes back on the same port and database.
  void restartServer() {
    server().stopServing();
    if (GetParam().foundEarlier) {
      District unseen;
      EXPECT_TRUE(session().get(server().adminOid(), unseen).lost);
      EXPECT_FALSE(session().connected());
    }
    ASSERT_TRUE(server().serveAgain());
  }
  int losses = 0;
  int resumes = 0;
};

TEST_P(ResumeTest, LogsInAgainAsTheSameEmployeeAndSendsOnce) {
  const int earlierLosses = GetParam().foundEarlier ? 1 : 0;
  ASSERT_NO_FATAL_FAILURE(restartServer());
  District district;
  district.name = big5("北角");
  const RequestStatus added = session().insert(district);
  ASSERT_TRUE(added.isNewOid());
  EXPECT_EQ(stored().count<District>(), 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(losses, earlierLosses);
  EXPECT_EQ(session().currentEmployee.oid, server().adminOid());
  EXPECT_EQ(session().employeeName, "Adminstrator");

  // Reads go the same way.
  ASSERT_NO_FATAL_FAILURE(restartServer());
  const auto districts = session().listWhole(listName::district);
  ASSERT_TRUE(districts.has_value());
  EXPECT_EQ(districts->size(), 1u);
  EXPECT_EQ(resumes, 2);
  EXPECT_EQ(losses, 2 * earlierLosses);
  EXPECT_TRUE(session().connected());
}

// The calls on a property's and a deal's parts, on deals and on messages go
// the same way: each is answered on a new login (refused here, as nothing it
// names is stored), none is lost.
TEST_P(ResumeTest, EveryKindOfCallLogsInAgainFirst) {
  Property property;
  History sale;
  Rent rent;
  std::vector<ContactEntry> contacts;
  std::vector<EventEntry> events;
  const Contact contact{"A", "1"};
  const OwnerPrefix owner{999, 0};
  const std::vector<std::pair<const char*, std::function<RequestStatus()>>> calls{
      {"property with its parts", [&] { return session().get(999, property, contacts, events); }},
      {"sale deal with its parts", [&] { return session().get(999, sale, contacts, events); }},
      {"rent deal with its events", [&] { return session().get(999, rent, events); }},
      {"property contact", [&] { return session().insertSubRecord(owner, contact); }},
      {"property event", [&] { return session().updateSubRecord(owner, 5, Event{}); }},
      {"property contact removed", [&] { return session().removeSubRecord<Contact>(owner, 5); }},
      {"sale deal contact", [&] { return session().updateDealContact(999, 5, contact); }},
      {"new deal", [&] { return session().insertDeal(rent, 0, DealInsert::add); }},
      {"sale deal change", [&] { return session().updateSaleDeal(999, HistoryChange{}); }},
      {"deal removed", [&] { return session().removeDeal(DealKind::sale, 999, 0); }},
      {"message removed", [&] { return session().removeMessage(999); }},
  };
  int callsMade = 0;
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(restartServer());
    const RequestStatus status = call();
    ++callsMade;
    EXPECT_FALSE(status.lost);
    EXPECT_FALSE(status.accepted());
    EXPECT_EQ(resumes, callsMade);
    EXPECT_TRUE(session().connected());
  }
  EXPECT_EQ(losses, GetParam().foundEarlier ? callsMade : 0);
}

INSTANTIATE_TEST_SUITE_P(Losses, ResumeTest,
                         ::testing::Values(LostConnection{"ServerRestartedUnnoticed", false},
                                           LostConnection{"FoundByAnEarlierRequest", true}),
                         [](const ::testing::TestParamInfo<LostConnection>& info) { return std::string(info.param.name); });

class ResumeFailureTest : public clienttest::ClientWindowTest {};

// The server is still away: one attempt and no pause, however patient the
// login's own policy; the loss is reported, nothing is sent. Once the server
// is back the next request goes.
TEST_F(ResumeFailureTest, AServerStillAwayIsTriedOnceAndTheRequestFailsUnsent) {
  std::vector<std::chrono::milliseconds> pauses;
  session().setConnectPolicy({5, 5000ms}, [&](std::chrono::milliseconds pause) { pauses.push_back(pause); });
  int losses = 0;
  session().setLossHandler([&] { ++losses; });
  server().stopServing();
  District district;
  district.name = big5("北角");
  EXPECT_TRUE(session().insert(district).lost);
  EXPECT_EQ(losses, 1);
  EXPECT_TRUE(pauses.empty());
  EXPECT_FALSE(session().connected());

  ASSERT_TRUE(server().serveAgain());
  EXPECT_EQ(stored().count<District>(), 0);
  EXPECT_TRUE(session().insert(district).isNewOid());
  EXPECT_EQ(stored().count<District>(), 1);
  EXPECT_EQ(losses, 1);
}

TEST_F(ResumeFailureTest, AfterLogoutNothingLogsInAgain) {
  int resumes = 0;
  session().setResumeHandler([&] { ++resumes; });
  session().logout();
  District district;
  EXPECT_TRUE(session().insert(district).lost);
  EXPECT_FALSE(session().connected());
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(stored().count<District>(), 0);
}

// Suspended, the session has left the server's login list; a request logs
// in again only while the resume check allows it, and a refused one is not
// reported as a lost connection.
TEST_F(ResumeFailureTest, ASuspendedSessionLogsInAgainOnlyWhenTheCheckAllows) {
  int resumes = 0;
  int losses = 0;
  bool mayResume = false;
  session().setResumeHandler([&] { ++resumes; });
  session().setLossHandler([&] { ++losses; });
  session().setResumeCheck([&] { return mayResume; });
  const std::size_t logins = server().logins().count();
  session().suspend();
  EXPECT_FALSE(session().connected());
  EXPECT_TRUE(waitUntil([&] { return server().logins().count() < logins; })) << "the server kept the session";

  District district;
  district.name = big5("北角");
  EXPECT_TRUE(session().insert(district).lost);
  EXPECT_EQ(stored().count<District>(), 0);
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(losses, 0);

  mayResume = true;
  EXPECT_TRUE(session().insert(district).isNewOid());
  EXPECT_EQ(stored().count<District>(), 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(losses, 0);
  EXPECT_EQ(session().currentEmployee.oid, server().adminOid());
}

// Scripted peers for what the real server cannot be made to do on cue.
class ResumeScriptTest : public ::testing::Test {
 protected:
  static std::string loginReply() {
    Employee clerk;
    clerk.id = "CLERK";
    clerk.name = "Clerk";
    clerk.permission = permLogin;
    return ScriptedPeer::written([&](WWWconnection& con) { writeLoginReply(con, LoginReply{77, clerk, ""}); });
  }
  static std::string employeeReply() {
    Employee clerk;
    clerk.name = "Clerk";
    return ScriptedPeer::written([&](WWWconnection& con) {
      writeStatus(con, reply::done);
      writeRecord(clerk, con);
    });
  }
  // A session logged in on the peer as the main window logs in.
  void logIn(int port) {
    client.setConnectPolicy({1, 0ms});
    client.setTransferLimit(ScriptedPeer::transferLimit);
    client.setLossHandler([this] { ++losses; });
    client.setResumeHandler([this] { ++resumes; });
    client.serverAddress = "127.0.0.1:" + std::to_string(port);
    client.loginId = "CLERK";
    client.loginPassword = "PW";
    ASSERT_TRUE(client.connect());
    const LoginResult result = client.login();
    ASSERT_EQ(result.outcome, LoginResult::Accepted);
    client.adoptLogin(result);
    ASSERT_TRUE(client.fetchCurrentEmployee().isDone());
  }
  ClientSession client;
  int losses = 0;
  int resumes = 0;
};

// The reply breaks off: the server may have stored the insert, so the session
// does not send it again. The agent's next try logs in again and sends it.
TEST_F(ResumeScriptTest, ARequestThatBrokeOffIsNotSentAgainByItself) {
  const std::string cutReply = ScriptedPeer::cutShort(ScriptedPeer::int32(41), 2);
  ScriptedPeer peer({ScriptedPeer::Script{{loginReply(), employeeReply(), cutReply}, ScriptedPeer::End::Close},
                     ScriptedPeer::Script{{loginReply(), ScriptedPeer::framed(ScriptedPeer::int32(42))},
                                          ScriptedPeer::End::Stall}});
  ASSERT_NO_FATAL_FAILURE(logIn(peer.port()));
  District district;
  district.name = "kept";
  EXPECT_TRUE(client.insert(district).lost);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(resumes, 0);
  EXPECT_EQ(peer.requestsSeen(), 3) << "login, employee, the insert once";

  const RequestStatus again = client.insert(district);
  EXPECT_TRUE(again.isNewOid());
  EXPECT_EQ(again.code, 42);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(peer.requestsSeen(), 5) << "then the login again and the insert";
  EXPECT_EQ(client.currentEmployee.oid, 77);
}

// A server that takes the connection but never answers the login: the
// request waits at most the resume limit, then fails unsent.
TEST_F(ResumeScriptTest, ALoginAgainThatGetsNoAnswerGivesUpAndSendsNothing) {
  ScriptedPeer peer({ScriptedPeer::Script{{loginReply(), employeeReply()}, ScriptedPeer::End::Close},
                     ScriptedPeer::Script{{}, ScriptedPeer::End::Stall}});
  ASSERT_NO_FATAL_FAILURE(logIn(peer.port()));
  client.setResumeLimit(300ms);
  // The first connection has ended once the peer has taken the second.
  ASSERT_TRUE(waitUntil([&] { return ClientSessionProbe::peerHasClosed(client); }));
  District district;
  EXPECT_TRUE(client.insert(district).lost);
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(resumes, 0);
  EXPECT_FALSE(client.connected());

  WWWconnection expected;
  writeLoginRequest(expected, LoginRequest{protocolVersion, 0, "CLERK", "PW"});
  const std::string login =
      ScriptedPeer::int32(command::login) + ScriptedPeer::framed(std::string(expected.outputData(), expected.outputUsed()));
  ASSERT_TRUE(peer.waitUntilPlayedOut()) << "the session kept its socket";
  EXPECT_EQ(peer.receivedAfterScript(), login) << "the login, and not the insert";
}

// A server that closes the login unanswered (its turn would come too late,
// or the address holds too many connections) has not refused the password.
TEST(ClientLoginReplyTest, ALoginClosedUnansweredIsNoRefusal) {
  ScriptedPeer peer({""}, ScriptedPeer::End::Close);
  ClientSession client;
  client.setConnectPolicy({1, 0ms});
  client.setTransferLimit(ScriptedPeer::transferLimit);
  client.serverAddress = "127.0.0.1:" + std::to_string(peer.port());
  ASSERT_TRUE(client.connect());
  EXPECT_EQ(client.login().outcome, LoginResult::Unanswered);
  EXPECT_FALSE(client.connected());
  EXPECT_EQ(peer.requestsSeen(), 1);
}

TEST(ClientLoginReplyTest, OnlyAnOidAboveZeroOpensASession) {
  for (const int32_t status : {0, -1, -4, -3}) {
    ScriptedPeer peer({ScriptedPeer::framed(ScriptedPeer::int32(status))}, ScriptedPeer::End::Stall);
    ClientSession client;
    client.setConnectPolicy({1, 0ms});
    client.setTransferLimit(ScriptedPeer::transferLimit);
    client.serverAddress = "127.0.0.1:" + std::to_string(peer.port());
    ASSERT_TRUE(client.connect());
    const LoginResult reply = client.login();
    EXPECT_EQ(reply.outcome, status == -3 ? LoginResult::WrongVersion : LoginResult::Refused) << status;
    EXPECT_FALSE(client.connected());
  }
}

}  // namespace
