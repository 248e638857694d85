// The running window: the login list and the log fed from worker threads,
// the nightly job, the backup window, and a picture of it all.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <thread>
#include <vector>

#include "db/cursor.h"
#include "platform/big5.h"
#include "server_window_fixture.h"
#include "shared/records/records.h"

namespace serverui {
namespace {

// Each test starts with settings on a system-chosen port, every box answered with its first
// button, and a program whose database must be open before the test body runs.
class RunningWindow : public ServerWindowTest {
 protected:
  void SetUp() override {
    ServerWindowTest::SetUp();
    storeSettings(settingsOnAnyPort());
    answerDialogs();
    program = startProgram();
    ASSERT_TRUE(program->form.databaseOpen());
  }
  void TearDown() override {
    // The program is destroyed before the base fixture drops the box answerer and leaves the
    // working folder, so whatever it does while closing still has both.
    program.reset();
    ServerWindowTest::TearDown();
  }

  QStringList gridColumn(int column) {
    // Login-list changes reach the grid as posted events, so they are delivered first; otherwise
    // the grid may lag behind the registry.
    QCoreApplication::sendPostedEvents();
    QStringList cells;
    for (int row = 0; row < program->form.grid->rowCount(); ++row)
      cells << program->form.grid->item(row, column)->text();
    return cells;
  }

  std::unique_ptr<ServerProgram> program;
};

TEST_F(RunningWindow, LoginsAndLogoutsOnWorkerThreadsReachTheListInOrder) {
  constexpr int threads = 4;
  constexpr int loginsEach = 25;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // Four threads add and remove sessions on the shared registry at the same time, while the
    // window lives on the main thread.
    workers.emplace_back([this, t] {
      for (int i = 0; i < loginsEach; ++i) {
        // Employee numbers stay distinct across threads: thread 2's eighth login is 2 * 100 + 7 =
        // 207.
        const int employee = t * 100 + i;
        SessionId session = program->logins.add(employee, big5("陳大文"), "10.0.0." + std::to_string(t));
        // Every other login ends at once.
        if (i % 2 == 1) program->logins.remove(session);
      }
    });
  }
  // All workers must finish before the list is read, or the snapshot could still change.
  for (auto& worker : workers) worker.join();

  QStringList expected;
  // The registry's own snapshot gives the expected order, so the grid must follow the registry row
  // for row.
  for (const LoginRow& row : program->logins.snapshot()) expected << QString::number(row.employee);
  EXPECT_EQ(gridColumn(0), expected);
  // Each thread keeps its even-numbered logins, 13 of 25, so 4 * 13 = 52, which is also 4 * 26 /
  // 2.
  EXPECT_EQ(expected.size(), threads * (loginsEach + 1) / 2);
  EXPECT_EQ(program->form.totalLogin->text(), QStringLiteral("總登入: %1").arg(expected.size()));
  // The name goes in through big5 and the grid shows the original text.
  EXPECT_EQ(gridColumn(2).value(0), QStringLiteral("陳大文"));
}

TEST_F(RunningWindow, TwoLoginsOfOneEmployeeAreTwoRowsAndALogoutRemovesItsOwn) {
  // Rows are kept per session, not per employee, so removing the first session leaves the second
  // login's row.
  SessionId first = program->logins.add(7, "ADMIN", "10.0.0.1");
  program->logins.add(7, "ADMIN", "10.0.0.2");
  EXPECT_EQ(gridColumn(3), (QStringList{"10.0.0.1", "10.0.0.2"}));
  program->logins.remove(first);
  EXPECT_EQ(gridColumn(3), QStringList{"10.0.0.2"});
  EXPECT_EQ(program->form.totalLogin->text(), QStringLiteral("總登入: 1"));
}

// Clients fetch their program from the port the server really listens on.
TEST_F(RunningWindow, TheDownloadLineNamesThePortServing) {
  ASSERT_GT(program->listeningPort(), 0);
  // Exactly one start line names where clients download from, and it must end with the bound port
  // rather than the stored 0.
  const QStringList downloadLines = program->logLines().filter(QStringLiteral("客戶端系統可以在 "));
  ASSERT_EQ(downloadLines.size(), 1);
  EXPECT_TRUE(downloadLines[0].endsWith(QStringLiteral(":%1 下載. ").arg(program->listeningPort()))) << downloadLines[0].toStdString();
}

TEST_F(RunningWindow, LinesLoggedOnAnyThreadFollowTheStartLines) {
  // The append happens on a worker thread; logLines delivers the posted change before reading.
  std::thread worker([this] { program->log.append("2024/06/01 10:00:00 登入失敗: X IP: 10.0.0.9"); });
  worker.join();
  const QStringList lines = program->logLines();
  EXPECT_EQ(lines.last(), QStringLiteral("2024/06/01 10:00:00 登入失敗: X IP: 10.0.0.9"));
  // The window holds as many lines as the log itself, so neither a start line nor the appended one
  // was lost.
  EXPECT_EQ(static_cast<std::size_t>(lines.size()), program->log.lines().size());
}

TEST_F(RunningWindow, TheNightlyJobBacksUpClearsOldMessagesAndIsTimedAgain) {
  // Messages eight and six days old fall on either side of the age the nightly job clears: the
  // older goes, the newer stays.
  const int32_t now = static_cast<int32_t>(std::time(nullptr));
  EmpMsg old, recent;
  old.transDate = dbDateTime(now - 8 * 86400);
  recent.transDate = dbDateTime(now - 6 * 86400);
  auto oldRef = program->database.insert(old);
  auto recentRef = program->database.insert(recent);
  program->database.commit();

  // Start-up has already run one daily backup, so the count is 1 before the job runs.
  EXPECT_EQ(program->backups.daily, 1);
  // Calling the timer's slot directly runs the nightly job without waiting for the timer.
  program->form.backupTimerTimer();
  EXPECT_EQ(program->backups.daily, 2);
  EmpMsg m;
  EXPECT_FALSE(program->database.get(oldRef, m));
  EXPECT_TRUE(program->database.get(recentRef, m));
  // The job must not leave a transaction open behind it.
  EXPECT_FALSE(program->database.inTransaction());
  EXPECT_TRUE(program->form.backupTimer.isActive());
  // The timer is set again for the next run, at most a day plus one second away (86401000 ms) and
  // at least one second away.
  EXPECT_LE(program->form.backupTimer.interval(), 86401 * 1000);
  EXPECT_GE(program->form.backupTimer.interval(), 1000);
}

TEST_F(RunningWindow, TheBackupWindowMayStopTheServerForARestore) {
  const int port = program->listeningPort();
  ASSERT_NE(port, 0);
  // The counting backups call stopServer at once, so the port stops accepting connections.
  program->form.databaseAction->trigger();
  EXPECT_EQ(program->backups.windows, 1);
  EXPECT_FALSE(Client(port).connected());
}

TEST_F(RunningWindow, EnterPressesTheButtonThatHasTheFocus) {
  TServerForm& form = program->form;
  form.show();
  const auto pressEnter = [&form] {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to whichever widget has focus, as a real keypress would.
    QApplication::sendEvent(form.focusWidget(), &enter);
  };
  form.log->setFocus();
  pressEnter();
  EXPECT_EQ(program->backups.windows, 0) << "Enter in the log presses nothing";
  form.databaseButton->setFocus();
  pressEnter();
  EXPECT_EQ(program->backups.windows, 1);
}

// With employees in the list, Tab and Shift+Tab still leave it for the
// buttons and the log instead of walking its cells.
TEST_F(RunningWindow, TabLeavesTheLoginList) {
  TServerForm& form = program->form;
  form.show();
  program->logins.add(1, big5("Adminstrator"), "192.168.1.20");
  program->logins.add(12, big5("陳大文"), "192.168.1.31");
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(form.grid->rowCount(), 2);
  const struct {
    Qt::Key key;
    QWidget* reached;
  } cases[] = {{Qt::Key_Tab, form.serverButton}, {Qt::Key_Backtab, form.log}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    form.grid->setFocus();
    // A current cell on the first row lets the test tell whether the key moved between cells
    // instead of leaving the grid.
    form.grid->setCurrentCell(0, 1);
    QKeyEvent tab(QEvent::KeyPress, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(form.grid, &tab);
    EXPECT_EQ(form.focusWidget(), c.reached);
    EXPECT_EQ(form.grid->currentRow(), 0);
  }
}

// Writes a picture of the window when KESTRELON_SCREENSHOT names a file.
TEST_F(RunningWindow, Picture) {
  const QString file = qEnvironmentVariable("KESTRELON_SCREENSHOT");
  // Without the variable the test is skipped, not failed.
  if (file.isEmpty()) GTEST_SKIP() << "set KESTRELON_SCREENSHOT to a .png path to see the window";
  program->logins.add(1, big5("Adminstrator"), "192.168.1.20");
  program->logins.add(12, big5("陳大文"), "192.168.1.31");
  program->logins.add(15, big5("李美玲"), "192.168.1.47");
  program->log.append("2024/06/01 09:15:02 登入失敗: WONG IP: 192.168.1.52");
  QCoreApplication::sendPostedEvents();
  program->form.showNormal();
  program->form.resize(1024, 600);
  // Pending layout and paint events run before the grab, so the picture shows the rows just added.
  QCoreApplication::processEvents();
  EXPECT_TRUE(program->form.grab().save(file));
}

}  // namespace
}  // namespace serverui
