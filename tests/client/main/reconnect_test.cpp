// A connection that goes: reported once, the timer stopped, nothing more sent;
// 重新連線 logs in again with the values of the last login.
#include <gtest/gtest.h>

#include <QPushButton>

#include <chrono>

#include "client/support/scripted_peer.h"
#include "main_window_fixture.h"
#include "shared/wire/list_rows.h"
#include "shared/wire/login_wire.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"

namespace {

using namespace std::chrono_literals;
using clienttest::ScriptedPeer;

const QString lost = QStringLiteral("斷線了, 請從新連線.");
const QString reconnected = QStringLiteral("己成功連線");

class ReconnectTest : public clienttest::MainWindowTest {};

TEST_F(ReconnectTest, ReconnectsWhenTheServerIsBack) {
  auto form = loggedInForm();
  form->session.idleTime = 90'000;
  server().stopServing();

  form->Timer1Timer();
  EXPECT_EQ(modal().count(lost), 1);
  EXPECT_FALSE(form->session.connected());
  EXPECT_FALSE(form->Timer1.isActive());
  form->Timer1Timer();
  EXPECT_EQ(modal().count(lost), 1);

  // Still away: the attempt fails and the timer stays stopped.
  click(form->reconnectButton);
  EXPECT_EQ(modal().count(QStringLiteral("無法連線")), 1);
  EXPECT_FALSE(form->Timer1.isActive());

  ASSERT_TRUE(server().serveAgain());
  click(form->reconnectButton);
  EXPECT_EQ(modal().count(reconnected), 1);
  EXPECT_TRUE(form->session.connected());
  EXPECT_TRUE(form->Timer1.isActive());
  EXPECT_EQ(form->session.idleTime, 90'000);
  form->Timer1Timer();
  EXPECT_EQ(form->session.idleTime, 120'000);
  EXPECT_EQ(modal().count(lost), 1);
}

// An agent's request after the server restarted logs in again by itself,
// whether the timer found the loss first or not: connected, the timer running
// again, the idle count kept, and no box about it.
TEST_F(ReconnectTest, AnAgentsRequestLogsInAgainSilentlyAndTheTimerRunsAgain) {
  for (const bool timerFoundIt : {false, true}) {
    SCOPED_TRACE(timerFoundIt ? "the timer found the loss" : "nothing noticed the loss");
    modal().shown.clear();
    auto form = loggedInForm();
    form->session.idleTime = 90'000;
    server().stopServing();
    if (timerFoundIt) {
      form->Timer1Timer();
      ASSERT_FALSE(form->Timer1.isActive());
    }
    ASSERT_TRUE(server().serveAgain());

    modal().result("TPasswordForm", 2);  // the agent only looks
    form->passwordActionExecute();
    EXPECT_TRUE(modal().allAnswered()) << "the password dialog opened on the fetched record";
    EXPECT_EQ(modal().count(QStringLiteral("密碼無法更改.")), 0);
    EXPECT_EQ(modal().count(lost), timerFoundIt ? 1 : 0);
    EXPECT_EQ(modal().count(reconnected), 0);
    EXPECT_TRUE(form->session.connected());
    EXPECT_TRUE(form->Timer1.isActive());
    EXPECT_EQ(form->session.idleTime, 90'000);
    form->Timer1Timer();
    EXPECT_EQ(form->session.idleTime, 120'000);
    EXPECT_EQ(modal().count(lost), timerFoundIt ? 1 : 0);
    form->close();
  }
}

// The server is still away: the request's attempt is reported once with the
// loss and the window's refusal, and the timer stays stopped.
TEST_F(ReconnectTest, AnAgentsRequestWhileTheServerIsAwayIsRefusedOnce) {
  auto form = loggedInForm();
  modal().shown.clear();
  server().stopServing();
  form->passwordActionExecute();
  EXPECT_EQ(modal().texts(), QStringList({lost, QStringLiteral("密碼無法更改.")}));
  EXPECT_FALSE(form->session.connected());
  EXPECT_FALSE(form->Timer1.isActive());
}

// A login again that the server closes unanswered (too many connections or
// logins from this PC) is no wrong password: the agent is told to try later.
TEST_F(ReconnectTest, ALoginAgainClosedUnansweredSaysTheServerDidNotAnswer) {
  auto form = loggedInForm();
  server().stopServing();
  form->Timer1Timer();
  ASSERT_EQ(modal().count(lost), 1);

  ScriptedPeer peer({""}, ScriptedPeer::End::Close);
  form->session.serverAddress = "127.0.0.1:" + std::to_string(peer.port());
  click(form->reconnectButton);
  EXPECT_EQ(modal().count(QStringLiteral("伺服器沒有回應, 請稍後再試.")), 1);
  EXPECT_EQ(modal().count(QStringLiteral("密碼錯誤.")), 0);
  EXPECT_EQ(peer.requestsSeen(), 1);
  EXPECT_FALSE(form->session.connected());
  EXPECT_FALSE(form->Timer1.isActive());
}

// A peer that logs the client in and then stalls in the middle of the
// message check's reply; the second connection is the reconnect.
TEST_F(ReconnectTest, APeerThatStallsMidReplyIsReportedOnceAndReconnectWorks) {
  Employee clerk;
  clerk.id = "CLERK";
  clerk.name = "Clerk";
  clerk.permission = permLogin;
  clerk.oid = 77;
  const std::string login = ScriptedPeer::written([&](WWWconnection& con) {
    writeLoginReply(con, LoginReply{77, clerk, ""});
  });
  const std::string employee = ScriptedPeer::written([&](WWWconnection& con) {
    writeStatus(con, reply::done);
    writeRecord(clerk, con);
  });
  // Once logged in, the search loads its six lookup lists and runs its first
  // search, then the building list kept for the session asks for the
  // districts and its first page: none of any.
  const std::string emptyList = ScriptedPeer::written([](WWWconnection& con) { writeListEnd(con); });
  const std::string emptyPage = ScriptedPeer::written([](WWWconnection& con) {
    writeListTotal(con, 0);
    writeListEnd(con);
  });
  const std::string halfCount = ScriptedPeer::cutShort(ScriptedPeer::int32(3), 2);
  std::vector<std::string> replies = {login, employee};
  replies.insert(replies.end(), 6, emptyList);
  replies.insert(replies.end(), {emptyPage, emptyList, emptyPage, halfCount});
  ScriptedPeer peer({ScriptedPeer::Script{replies, ScriptedPeer::End::Stall},
                     ScriptedPeer::Script{{login}, ScriptedPeer::End::Stall}});
  ServerAddressSettings settings;
  settings.serverPort = peer.port();
  ASSERT_TRUE(writeAddressFile((workingFolder() / addressFileName).string(), settings));
  auto form = makeForm();
  form->session.setTransferLimit(ScriptedPeer::transferLimit);
  answerLogin("CLERK", "PW");
  form->FormShow();
  ASSERT_TRUE(form->session.connected());
  EXPECT_EQ(form->session.employeeName, "Clerk");

  form->Timer1Timer();
  EXPECT_EQ(modal().count(lost), 1);
  EXPECT_FALSE(form->session.connected());
  EXPECT_FALSE(form->Timer1.isActive());
  EXPECT_EQ(modal().count(QStringLiteral("你有 3 個新信息.")), 0);
  form->Timer1Timer();  // the stopped timer's tick sends nothing
  EXPECT_EQ(modal().count(lost), 1);
  EXPECT_EQ(peer.requestsSeen(), 12)
      << "login, employee, six lookup lists, first search, districts, buildings, message check";

  click(form->reconnectButton);
  EXPECT_EQ(modal().count(reconnected), 1);
  EXPECT_TRUE(form->Timer1.isActive());
  // Once the peer has read to the end of the connection, it has seen all
  // that the reconnect sent.
  form->session.disconnect();
  ASSERT_TRUE(peer.waitUntilPlayedOut());
  EXPECT_EQ(peer.requestsSeen(), 13);
  EXPECT_EQ(peer.receivedAfterScript(), "");
}

}  // namespace
