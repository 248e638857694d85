// The property editor on a real X server with a change typed while the
// server goes away: after a restart F4 logs in again by itself and stores
// the change; while the server is still away F4 says so and keeps the editor
// and what was typed, and F4 once it is back stores it. Checked in the
// server's database.
#include "agency_office.h"

namespace e2e {
namespace {

using std::chrono::seconds;

const QString editorTitle = QStringLiteral("^樓盤資料$");
const QString boxTitle = QStringLiteral("^信息$");

class ServerRestartWalk : public AgencyOffice {
 protected:
  std::optional<long long> price() {
    return stored->number("SELECT price FROM Property WHERE _oid = " + std::to_string(flatOid));
  }
  // The box over the editor that has the keyboard is answered with Enter;
  // its text as the client wrote it to the screen is not read, the test only
  // sees that one came.
  void answerBox(const char* shotName) {
    const XWindow box = waitForWindow(boxTitle, [&](const XWindow& w) {
      const std::optional<XWindow> focused = screen->focused();
      return focused && focused->id == w.id;
    });
    shot(screen->whole(), shotName);
    EXPECT_TRUE(screen->isOnTop(box)) << shotName;
    EXPECT_TRUE(screen->key(QStringLiteral("Return")));
    EXPECT_TRUE(screen->waitUntilGone(box, patience(seconds(30)))) << shotName;
  }

  int32_t flatOid = 0;
};

TEST_F(ServerRestartWalk, F4StoresWhatWasTypedOnceTheServerIsBack) {
  ASSERT_NO_FATAL_FAILURE(startServerOnKeptPort());
  ASSERT_NO_FATAL_FAILURE(keepLookupLists());
  Property flat = flatInKeptBuilding("5", "A", 800, 600);
  flat.price = 600;
  ASSERT_GT(flatOid = addPropertyThroughServer(flat), 0);
  const auto [mainWindow, editor] = openEditorAsAdministrator();
  ASSERT_FALSE(HasFailure());

  // Restarted while the agent types: one F4 stores it, with no box at all.
  typeOver(editor, 130, 201, QStringLiteral("700"));  // 售價 (萬)
  ASSERT_NO_FATAL_FAILURE(stopServer());
  ASSERT_NO_FATAL_FAILURE(runServer());
  keys(editor, QStringLiteral("F4"));
  EXPECT_TRUE(screen->waitUntilGone(editor, patience(seconds(30)))) << "F4 after the restart did not save";
  EXPECT_TRUE(StoredRows::waitFor([&] { return price() == 700; }, patience(seconds(30))))
      << "the price typed before the restart was not stored";
  shot(screen->whole(), "restart_saved.png");

  // Still away at F4: the loss and the refusal are told, and the editor stays
  // with the price typed; F4 once the server is back stores it.
  keys(mainWindow, QStringLiteral("F3"));
  const XWindow again = waitForWindow(editorTitle);
  typeOver(again, 130, 201, QStringLiteral("750"));
  ASSERT_NO_FATAL_FAILURE(stopServer());
  keys(again, QStringLiteral("F4"));
  // The refusal takes the keyboard; the lost connection, which any request
  // may find (the timer's too), is shown without taking it, and waits for a
  // click.
  answerBox("away_refused.png");  // 無法更改.
  ASSERT_FALSE(HasFailure());
  const XWindow kept = waitForWindow(editorTitle);
  EXPECT_TRUE(keyboardIn(kept)) << "the keyboard did not come back to the editor";
  shot(screen->whole(), "away_editor_kept.png");
  const XWindow lost = waitForWindow(boxTitle);  // 斷線了, 請從新連線.
  EXPECT_TRUE(screen->click(lost, 280, 171));    // 確定
  EXPECT_TRUE(screen->waitUntilGone(lost, patience(seconds(30)))) << "the click did not close the box";
  EXPECT_TRUE(keyboardIn(kept)) << "the keyboard did not stay in the editor";
  ASSERT_NO_FATAL_FAILURE(runServer());
  EXPECT_EQ(price(), 700);
  EXPECT_TRUE(screen->key(QStringLiteral("F4")));
  EXPECT_TRUE(screen->waitUntilGone(kept, patience(seconds(30)))) << "F4 with the server back did not save";
  EXPECT_TRUE(StoredRows::waitFor([&] { return price() == 750; }, patience(seconds(30))))
      << "the price kept in the editor was not stored";
}

}  // namespace
}  // namespace e2e
