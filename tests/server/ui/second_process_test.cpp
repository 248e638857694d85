// The server program itself, started as a second server on a folder whose
// database another server has open: it says so on standard error (no screen
// to show a box on), exits with a failure and leaves the database alone.
#include <QFileInfo>
#include <QProcess>

#include "db/cursor.h"
#include "server_window_fixture.h"
#include "shared/records/records.h"

namespace serverui {
namespace {

using SecondProcess = ServerWindowTest;

QString serverProgramPath() {
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2) +
         QStringLiteral("/KestrelonServer");
}

TEST_F(SecondProcess, RefusesWithTheMessageOnStandardErrorAndExits) {
  ASSERT_TRUE(QFileInfo::exists(serverProgramPath())) << serverProgramPath().toStdString();
  storeSettings(settingsOnAnyPort());
  answerDialogs();
  auto first = startProgram();
  ASSERT_TRUE(first->form.databaseOpen());
  const int port = first->listeningPort();

  QProcess second;
  second.setWorkingDirectory(QString::fromStdString(folder.string()));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  second.setProcessEnvironment(environment);
  second.start(serverProgramPath(), {});
  ASSERT_TRUE(second.waitForFinished(-1));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("資料庫不能同時開啟.")));

  EXPECT_EQ(dbCursor<ServerSetup>(dbCursorViewOnly, &first->database).select(), 1);
  EXPECT_EQ(dbCursor<Employee>(dbCursorViewOnly, &first->database).select(), 0);
  EXPECT_EQ(first->listeningPort(), port);
  EXPECT_TRUE(Client(port, 1).connected());
}

}  // namespace
}  // namespace serverui
