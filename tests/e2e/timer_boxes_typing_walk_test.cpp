// The agent types a remark on a real X server with no window manager, in
// bursts with pauses of about three seconds, while the client's own timer
// finds a new message and later finds the server gone: each box shows up
// beside the editor, every key typed lands in the remark, and the boxes stay
// until the agent answers them. Checked in the server's database once the
// server is back and F4 has stored the remark.
#include <ctime>
#include <thread>

#include "agency_office.h"
#include "platform/big5.h"
#include "shared/records/permissions.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const QString boxTitle = QStringLiteral("^信息$");
// A point inside the 備註 memo of the editor on a 1024 x 768 screen.
constexpr int remarkX = 810, remarkY = 465;
// The agent's pause between bursts of typing.
constexpr milliseconds agentPause{2800};

class TimerBoxesWalk : public AgencyOffice {
 protected:
  QSize screenSize() const override { return {1024, 768}; }

  std::optional<std::string> remark() {
    return stored->text("SELECT remark FROM Property WHERE _oid = " + std::to_string(flatOid));
  }
  // The agent's bursts, each followed by a pause, until `count` boxes are on
  // the screen (or the cap passes); the keys go wherever the keyboard is.
  void typeInBurstsUntilBoxes(std::size_t count, milliseconds cap) {
    const auto giveUp = std::chrono::steady_clock::now() + cap;
    while (screen->windows(boxTitle).size() < count && std::chrono::steady_clock::now() < giveUp) burst();
    ASSERT_EQ(screen->windows(boxTitle).size(), count) << "the timer's box never came";
  }
  void burst() {
    // A blank, an n and a y: the keys that answered the boxes unread.
    const QString text = QStringLiteral("ny %1 ").arg(++bursts_);
    EXPECT_TRUE(screen->type(text));
    typed += text.toStdString();
    std::this_thread::sleep_for(agentPause);
  }
  // A clerk's message to everybody, new to the administrator.
  void sendClerkMessage(const char* utf8Text) {
    Employee clerk;
    clerk.id = "CLERK";
    clerk.password = "PASS";
    clerk.permission = permLogin;
    const int32_t clerkOid = addThroughServer("Employee", clerk);
    ASSERT_GT(clerkOid, 0);
    testserver::TestClient sender(port);
    ASSERT_GT(sender.login("CLERK", "PASS"), 0);
    EmpMsg message;
    message.transDate = dbDateTime(static_cast<int32_t>(std::time(nullptr)));
    message.from = dbReference<Employee>(clerkOid);
    message.message = big5(utf8Text);
    const std::optional<int32_t> oid = sender.exchange(
        command::insert,
        [&](WWWconnection& c) {
          writeInsertRequestHead(c, "EmpMsg");
          writeRecord(message, c);
        },
        readStatus);
    ASSERT_GT(oid.value_or(0), 0);
    sender.send(command::logout);
  }

  int32_t flatOid = 0;
  std::string typed;

 private:
  int bursts_ = 0;
};

TEST_F(TimerBoxesWalk, EveryKeyLandsInTheRemarkWhileTheTimersBoxesShow) {
  ASSERT_NO_FATAL_FAILURE(startServerOnKeptPort());
  ASSERT_NO_FATAL_FAILURE(keepLookupLists());
  ASSERT_GT(flatOid = addPropertyThroughServer(flatInKeptBuilding("5", "A", 800, 600)), 0);
  ASSERT_NO_FATAL_FAILURE(sendClerkMessage("開會"));
  const XWindow editor = openEditorAsAdministrator().editor;
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(screen->click(editor, remarkX, remarkY));
  ASSERT_TRUE(keyboardIn(editor));

  // The first tick comes half a minute after the login: the notice.
  ASSERT_NO_FATAL_FAILURE(typeInBurstsUntilBoxes(1, patience(seconds(60))));
  shot(screen->whole(), "typing_notice.png");
  burst();
  burst();
  // The server goes away; the next tick finds it gone.
  ASSERT_NO_FATAL_FAILURE(stopServer());
  ASSERT_NO_FATAL_FAILURE(typeInBurstsUntilBoxes(2, patience(seconds(60))));
  burst();
  shot(screen->whole(), "typing_lost.png");
  EXPECT_TRUE(keyboardIn(editor)) << "a box took the keyboard";
  EXPECT_EQ(screen->windows(boxTitle).size(), 2u) << "a box was closed by the typing";

  // Once the server is back, F4 logs in again and stores every key typed.
  ASSERT_NO_FATAL_FAILURE(runServer());
  EXPECT_TRUE(screen->key(QStringLiteral("F4")));
  EXPECT_TRUE(screen->waitUntilGone(editor, patience(seconds(30)))) << "F4 did not save";
  EXPECT_TRUE(StoredRows::waitFor([&] { return remark() == typed; }, patience(seconds(30))))
      << "stored: " << remark().value_or("(none)") << "\ntyped:  " << typed;

  // The boxes are still there, the later one a little below and right of the
  // first; a click on 確定 closes the one on top.
  EXPECT_EQ(screen->windows(boxTitle).size(), 2u);
  for (int box = 0; box < 2; ++box) {
    const XWindow top = waitForWindow(boxTitle, [&](const XWindow& w) { return screen->isOnTop(w); });
    EXPECT_TRUE(screen->click(top, 280, 171));
    EXPECT_TRUE(screen->waitUntilGone(top, patience(seconds(30)))) << "a click did not close the box";
  }
}

}  // namespace
}  // namespace e2e
