// The server program itself, started as a second server on a folder whose
// database another server has open: it says so on standard error (no screen
// to show a box on), exits with a failure and leaves the database alone.
#include "db/cursor.h"
#include "server_program_process.h"
#include "server_window_fixture.h"
#include "shared/records/records.h"

namespace serverui {
namespace {

using SecondProcess = ServerWindowTest;

TEST_F(SecondProcess, RefusesWithTheMessageOnStandardErrorAndExits) {
  storeSettings(settingsOnAnyPort());
  answerDialogs();
  auto first = startProgram();
  ASSERT_TRUE(first->form.databaseOpen());
  const int port = first->listeningPort();

  ServerProgramProcess second(folder);
  EXPECT_EQ(second.waitForExit(), 1);
  EXPECT_TRUE(second.standardError().contains(QStringLiteral("資料庫不能同時開啟.")));

  EXPECT_EQ(dbCursor<ServerSetup>(dbCursorViewOnly, &first->database).select(), 1);
  EXPECT_EQ(dbCursor<Employee>(dbCursorViewOnly, &first->database).select(), 1);  // the stored administrator alone
  EXPECT_EQ(first->listeningPort(), port);
  EXPECT_TRUE(Client(port).connected());
}

}  // namespace
}  // namespace serverui
