// The server program's windows as the office's operator uses them on a
// server machine with a screen: the settings changed from the keyboard are
// stored and a new port is served once the program runs again; a backup made
// from the backup window is written where the operator named it. Every
// window and box comes on top of the one that opened it.
#include "agency_office.h"
#include "support/unused_port.h"

namespace e2e {
namespace {

using std::chrono::seconds;

const QString serverTitle = QStringLiteral("^Kestrelon 伺服器 V\\.");

// Whether the administrator can log in through this port before the deadline.
bool servesOn(int port) {
  return StoredRows::waitFor(
      [port] {
        testserver::TestClient client(port);
        if (!client.connected() || client.login() <= 0) return false;
        client.send(command::logout);
        return true;
      },
      patience(seconds(30)));
}

class ServerWindowWalk : public AgencyOffice {
 protected:
  // Waits for a window and checks that it came on top.
  XWindow waitForTopWindow(const QString& titlePattern) {
    const XWindow window = waitForWindow(titlePattern);
    EXPECT_TRUE(screen->isOnTop(window)) << titlePattern.toStdString() << " opened under another window";
    return window;
  }
  // Answers the message box on top with Enter.
  void acknowledgeBox() {
    const XWindow box = waitForTopWindow(QStringLiteral("^信息$"));
    keys(box, QStringLiteral("Return"));
    EXPECT_TRUE(screen->waitUntilGone(box, patience(seconds(10))));
  }
};

TEST_F(ServerWindowWalk, SettingsStoredFromTheKeyboardAndABackupFromTheBackupWindow) {
  const int firstPort = testports::unusedPort();
  ASSERT_NO_FATAL_FAILURE(startServerOnScreen(firstPort));
  const XWindow mainWindow = waitForWindow(serverTitle);
  ASSERT_TRUE(servesOn(firstPort));

  // The window takes the keyboard by itself: the operator's first F2 opens
  // 伺服器設定, with the port selected, so what is typed replaces it. Tab
  // leads to the page size; F2 stores, and the box says the new port needs
  // a restart. (A window is mapped before it gets the keyboard: on a busy
  // machine a key sent at once would go nowhere.)
  EXPECT_TRUE(screen->isOnTop(mainWindow));
  ASSERT_TRUE(keyboardIn(mainWindow)) << "the server window did not take the keyboard";
  EXPECT_TRUE(screen->key(QStringLiteral("F2")));
  const XWindow settings = waitForTopWindow(QStringLiteral("^伺服器設定$"));
  EXPECT_TRUE(keyboardIn(settings)) << "the settings dialog opened without the keyboard";
  const int newPort = testports::unusedPort();
  typeInto(settings, QString::number(newPort));
  keys(settings, QStringLiteral("Tab Tab"));
  typeInto(settings, QStringLiteral("10"));
  shot(settings, "server-settings.png");
  keys(settings, QStringLiteral("F2"));
  acknowledgeBox();
  EXPECT_TRUE(screen->waitUntilGone(settings, patience(seconds(10))));
  EXPECT_EQ(stored->number("SELECT port FROM ServerSetup"), newPort);
  EXPECT_EQ(stored->number("SELECT maxCount FROM ServerSetup"), 10);

  // 資料庫維護 F3, 執行備份: the archive is written under the name typed.
  keys(mainWindow, QStringLiteral("F3"));
  const XWindow backupWindow = waitForTopWindow(QStringLiteral("^備份$"));
  shot(backupWindow, "server-backup.png");
  // Clicked once the window is active, so the click finds it set up.
  ASSERT_TRUE(keyboardIn(backupWindow)) << "the backup window did not take the keyboard";
  ASSERT_TRUE(screen->click(backupWindow, 95, 224));  // 執行備份
  const XWindow saveDialog = waitForTopWindow(QStringLiteral("^請輸入備份檔案$"));
  const std::filesystem::path archive = root->path() / "by-hand.tbk";
  keys(saveDialog, QStringLiteral("ctrl+a"));
  typeInto(saveDialog, QString::fromStdString(archive.string()));
  keys(saveDialog, QStringLiteral("Return"));
  acknowledgeBox();  // 備份完成.
  EXPECT_GT(std::filesystem::exists(archive) ? std::filesystem::file_size(archive) : 0, 0u);
  keys(backupWindow, QStringLiteral("Escape"));
  EXPECT_TRUE(screen->waitUntilGone(backupWindow, patience(seconds(10))));

  // 離開系統 F12 ends the program; started again, it serves on the new port.
  keys(mainWindow, QStringLiteral("F12"));
  ASSERT_EQ(server->waitForExit(patience(seconds(30))), 0) << server->errors().toStdString();
  ASSERT_NO_FATAL_FAILURE(runServerOnScreen());
  waitForWindow(serverTitle);
  EXPECT_TRUE(servesOn(newPort));
}

}  // namespace
}  // namespace e2e
