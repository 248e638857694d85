// Start-up of the server window: a new database, a known one, a second
// server on the same folder, a failing upgrade, and closing.
#include <sqlite3.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>

#include "db/cursor.h"
#include "net/tcp_socket.h"
#include "server/database/data_upgrades.h"
#include "server/ui/host_addresses.h"
#include "server_window_fixture.h"
#include "support/test_server.h"
#include "support/wait_until.h"
#include "shared/records/records.h"

namespace serverui {
namespace {

// The client-count line for two clients, which both the defaults and settingsOnAnyPort give.
const QString clientsLine2 = QStringLiteral("最多支援 2 個客戶端同一時間連線.");
// Logged on the first start and on a start without automatic start, but not on an automatic start
// with known settings.
const QString hintLine = QStringLiteral("你現在可以按 [伺服器設定] 鈕設定和開始伺服器.");
const QString startedLine = QStringLiteral("伺服器已開啟, 你可以用客戶端輸入以下網站址連接這個伺服器:");

using StartUp = ServerWindowTest;

TEST_F(StartUp, FirstStartInAnEmptyFolderCreatesTheDatabaseAndStartsTheServer) {
  // No settings are stored, so the program must create the database and its defaults itself.
  answerDialogs();
  auto program = startProgram();
  // Creating the database shows no box.
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "Kestrelon.mem"));
  ASSERT_TRUE(program->form.databaseOpen());
  // The default port is 8001.
  EXPECT_EQ(program->form.port(), 8001);

  const QStringList lines = program->logLines();
  EXPECT_EQ(lines.value(0), clientsLine2);
  EXPECT_EQ(lines.value(1), hintLine);
  // Port 8001 may be taken on this machine (another test's server): then
  // the log says so, and nothing about where to reach the server.
  if (program->listeningPort() == 0) {
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("8001")));
  } else {
    EXPECT_EQ(program->listeningPort(), 8001);
    // Serving gives five lines: the two opening ones, the started line, the host addresses and the
    // download line.
    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[2], startedLine);
    EXPECT_EQ(lines[3], QString::fromStdString(hostAddressList()));
    // The client program is fetched from this server: each address with the port.
    QStringList downloadAddresses;
    for (const QString& address : lines[3].split(QStringLiteral(" OR "), Qt::SkipEmptyParts))
      downloadAddresses << address + QStringLiteral(":8001");
    // With no address listed, the download line names localhost.
    if (downloadAddresses.empty()) downloadAddresses << QStringLiteral("localhost:8001");
    EXPECT_EQ(lines[4], QStringLiteral("客戶端系統可以在 ") + downloadAddresses.join(QStringLiteral(" OR ")) +
                            QStringLiteral(" 下載. "));
  }

  dbCursor<ServerSetup> setup(dbCursorViewOnly, &program->database);
  ASSERT_EQ(setup.select(), 1);
  EXPECT_EQ(setup->port, 8001);
  EXPECT_TRUE(setup->autoStart);
  // A new database is stamped with the current data version, so no upgrade runs on it later.
  EXPECT_EQ(setup->dataVersion, currentDataVersion);
  dbCursor<Employee> admin(dbCursorViewOnly, &program->database);
  // The default administrator is created together with the database.
  ASSERT_EQ(admin.select(dbQuery("id = 'ADMIN'")), 1);
  EXPECT_EQ(admin->password, "QARVO");
  EXPECT_EQ(admin->permission & 1, 1);
  EXPECT_EQ(program->backups.daily, 1);
  // Leftovers are cleared before the first daily backup runs.
  EXPECT_TRUE(program->backups.leftoversRemovedBeforeDaily);
  EXPECT_TRUE(program->form.backupTimer.isActive());
  EXPECT_EQ(program->form.totalLogin->text(), QStringLiteral("總登入: 0"));
  EXPECT_EQ(program->form.grid->columnCount(), 4);
  // The name sits in the third column, where the other tests read it too.
  EXPECT_EQ(program->form.grid->horizontalHeaderItem(2)->text(), QStringLiteral("員工"));
}

TEST_F(StartUp, ASecondStartFindsTheSettingsAndRunsNoUpgrade) {
  answerDialogs();
  dbReference<Property> flat;
  {
    auto first = startProgram();
    ASSERT_TRUE(first->form.databaseOpen());
    // A value the upgrades would recompute if they ran again.
    Property p;
    p.price = 100;
    p.area = 50;
    p.averagePrice = 7;
    p.tax_id = "RATES";
    flat = first->database.insert(p);
    first->database.commit();
  }
  auto second = startProgram();
  ASSERT_TRUE(second->form.databaseOpen());
  EXPECT_TRUE(shown.empty());
  Property p;
  ASSERT_TRUE(second->database.get(flat, p));
  // The value survived, so no upgrade ran on the known database.
  EXPECT_FLOAT_EQ(p.averagePrice, 7);
  EXPECT_EQ(p.tax_id, "RATES");
  EXPECT_EQ(second->logLines().value(0), clientsLine2);
  // Automatic start: no hint. Port 8001 may be taken by another test's server.
  const QString expected = second->listeningPort() == 0 ? QStringLiteral("伺服器不能在 Port 8001") : startedLine;
  EXPECT_TRUE(second->logLines().value(1).startsWith(expected)) << second->logLines().value(1).toStdString();
  // The administrator is not created a second time.
  EXPECT_EQ(dbCursor<Employee>(dbCursorViewOnly, &second->database).select(), 1);
}

TEST_F(StartUp, TheFirstAdministratorLogsInWithTheDefaultPasswordAndIsListed) {
  answerDialogs();
  // The first start creates the database and its settings; the program is closed at once.
  startProgram().reset();
  {
    // Serve on a port of the system's choice from now on.
    tolvarDatabase db;
    ASSERT_TRUE(db.open("Kestrelon"));
    dbCursor<ServerSetup> setup(dbCursorForUpdate, &db);
    // The port is changed under an exclusive transaction, so the program that starts next reads 0.
    db.beginTransaction(dbExclusiveLock);
    ASSERT_EQ(setup.select(), 1);
    setup->port = 0;
    setup.update();
    db.commit();
    db.close();
  }
  auto program = startProgram();
  {
    testserver::TestClient admin(program->listeningPort());
    EXPECT_GT(admin.login("ADMIN", "QARVO"), 0);
    // The login is handled on a server thread, and the grid changes only once the posted event is
    // delivered.
    EXPECT_EQ(program->form.grid->rowCount(), 0) << "the change reaches the window on its own thread";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(program->form.grid->rowCount(), 1);
    EXPECT_EQ(program->form.grid->item(0, 2)->text(), QStringLiteral("Adminstrator"));
    EXPECT_EQ(program->form.grid->item(0, 3)->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(program->form.totalLogin->text(), QStringLiteral("總登入: 1"));
    testserver::TestClient stranger(program->listeningPort());
    // A wrong password is refused, and that refusal is what the log shows last once the session
    // has gone.
    EXPECT_EQ(stranger.login("ADMIN", "WRONG"), -2);
  }
  // The session ends with its connection, which the server sees a moment later.
  EXPECT_TRUE(waitUntil([&] {
    QCoreApplication::sendPostedEvents();
    return program->form.grid->rowCount() == 0;
  })) << "the ended session stayed listed";
  EXPECT_EQ(program->form.totalLogin->text(), QStringLiteral("總登入: 0"));
  EXPECT_TRUE(program->logLines().last().contains(QStringLiteral("登入失敗: ADMIN IP: 127.0.0.1")));
}

TEST_F(StartUp, WithoutAutomaticStartTheServerWaitsForTheOperator) {
  ServerSetup settings = settingsOnAnyPort(false);
  settings.maxClient = 3;
  storeSettings(settings);
  answerDialogs();
  auto program = startProgram();
  // Without automatic start only the two opening lines appear, with the three-client limit from
  // these settings.
  EXPECT_EQ(program->logLines(), (QStringList{QStringLiteral("最多支援 3 個客戶端同一時間連線."), hintLine}));
  EXPECT_FALSE(program->form.serverStarted());
  EXPECT_EQ(program->listeningPort(), 0);
}

// Nothing says the server opened, nor where to reach it: only the refusal.
TEST_F(StartUp, APortThatCannotBeOpenedIsLoggedAndTheOperatorMayStartAgain) {
  TcpSocket taken;
  // Holding a port open here makes the server's listen on it fail.
  ASSERT_TRUE(taken.listen("localhost:0", 1));
  ServerSetup settings = settingsOnAnyPort();
  settings.port = taken.localPort();
  storeSettings(settings);
  answerDialogs();
  auto program = startProgram();
  const QStringList lines = program->logLines();
  // Two lines only: the client-count line and the refusal, with no hint.
  ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
  EXPECT_FALSE(lines.contains(startedLine));
  EXPECT_EQ(lines[1], QStringLiteral("伺服器不能在 Port %1 開啟, 請按 [伺服器設定] 鈕更改 Port 再開啟伺服器.")
                          .arg(taken.localPort()));
  EXPECT_FALSE(program->form.serverStarted());
  EXPECT_EQ(program->listeningPort(), 0);
}

TEST_F(StartUp, ASecondServerOnTheSameFolderRefusesAndChangesNothing) {
  storeSettings(settingsOnAnyPort());
  answerDialogs();
  auto first = startProgram();
  const int port = first->listeningPort();
  ASSERT_NE(port, 0);
  // This size is compared again after the second program has gone, to show that it wrote nothing.
  const auto sizeBefore = std::filesystem::file_size(folder / "Kestrelon.mem");

  auto second = startProgram();
  // The one box is the second program's refusal.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("資料庫不能同時開啟."));
  EXPECT_TRUE(second->form.startUpFailed());
  EXPECT_FALSE(second->form.databaseOpen());
  EXPECT_FALSE(second->database.isOpen());
  // The refused program logs nothing and runs no backup.
  EXPECT_TRUE(second->logLines().isEmpty());
  EXPECT_EQ(second->backups.daily, 0);
  second.reset();
  EXPECT_EQ(std::filesystem::file_size(folder / "Kestrelon.mem"), sizeBefore);

  // The first goes on serving.
  Client client(port);
  ASSERT_TRUE(client.connected());
  // The first program still answers a list request; the database holds no buildings.
  EXPECT_EQ(client.buildingPageRows(), 0);
}

TEST_F(StartUp, AFailingUpgradeStoresNothingAndTheWindowCloses) {
  ServerSetup settings = settingsOnAnyPort();
  // An old data version makes the program run upgrades on start.
  settings.dataVersion = 3;
  storeSettings(settings);
  {
    tolvarDatabase db;
    ASSERT_TRUE(db.open("Kestrelon"));
    Property p;
    p.price = 10;
    p.area = 5;
    p.tax_id = "RATES";
    db.insert(p);
    db.commit();
    // The trigger aborts every update of Property, so the upgrade fails part way through.
    ASSERT_EQ(sqlite3_exec(db.connection(),
                           "CREATE TRIGGER refuse BEFORE UPDATE ON Property BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db.close();
  }
  answerDialogs();
  auto program = startProgram();
  ASSERT_EQ(shown.size(), 1u);
  // The failure is shown as a database open error, and the database is left closed.
  EXPECT_EQ(shown[0].text, QStringLiteral("資料庫開啟錯誤."));
  EXPECT_TRUE(program->form.startUpFailed());
  EXPECT_FALSE(program->database.isOpen());
  EXPECT_FALSE(program->form.serverStarted());
  EXPECT_EQ(program->backups.daily, 0);

  tolvarDatabase db;
  ASSERT_TRUE(db.open("Kestrelon"));
  dbCursor<ServerSetup> setup(dbCursorViewOnly, &db);
  ASSERT_EQ(setup.select(), 1);
  // The version and the row are as before, so the failed upgrade kept none of its writes.
  EXPECT_EQ(setup->dataVersion, 3);
  dbCursor<Property> flat(dbCursorViewOnly, &db);
  ASSERT_EQ(flat.select(), 1);
  EXPECT_EQ(flat->tax_id, "RATES");
  EXPECT_FLOAT_EQ(flat->averagePrice, 0);
  db.close();
}

TEST_F(StartUp, ADatabaseANewerVersionLaidOutIsRefusedWithItsOwnMessage) {
  {
    tolvarDatabase db;
    ASSERT_TRUE(db.open("Kestrelon"));
    // A layout version one above this build's makes the file look as if a newer server had laid it
    // out.
    ASSERT_EQ(sqlite3_exec(db.connection(),
                           ("PRAGMA user_version=" + std::to_string(dbDatabase::layoutVersion + 1)).c_str(), nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    db.close();
  }
  answerDialogs();
  // Error output is captured and dropped so it stays out of the test log.
  testing::internal::CaptureStderr();
  auto program = startProgram();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("資料庫已由較新版本的伺服器更新, 請用新版本的伺服器開啟."));
  EXPECT_TRUE(program->form.startUpFailed());
  EXPECT_FALSE(program->database.isOpen());
  EXPECT_EQ(program->backups.daily, 0);
}

TEST_F(StartUp, AWorkingFolderThatCannotHoldTheDatabaseIsRefused) {
  // /proc cannot hold a new database file, so opening fails.
  std::filesystem::current_path("/proc");
  answerDialogs();
  testing::internal::CaptureStderr();
  auto program = startProgram();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("資料庫開啟錯誤."));
  EXPECT_TRUE(program->form.startUpFailed());
}

TEST_F(StartUp, ClosingStopsTheServerWritesTheExitBackupAndClosesTheDatabase) {
  storeSettings(settingsOnAnyPort());
  answerDialogs();
  auto program = startProgram();
  const int port = program->listeningPort();
  Client client(port);
  ASSERT_EQ(client.buildingPageRows(), 0);

  // Closing runs the whole shutdown before the trigger returns, so everything checked below
  // already holds.
  program->form.closeAction->trigger();
  EXPECT_FALSE(program->form.isVisible());
  EXPECT_FALSE(program->form.serverAction->isEnabled());
  EXPECT_FALSE(program->form.closeAction->isEnabled());
  // Exactly one exit backup is written.
  EXPECT_EQ(program->backups.onExit, 1);
  EXPECT_FALSE(program->database.isOpen());
  EXPECT_FALSE(program->form.backupTimer.isActive());
  EXPECT_EQ(program->listeningPort(), 0);
  // The session being served has been ended; no new one is accepted.
  EXPECT_EQ(client.buildingPageRows(), -1);
  EXPECT_FALSE(Client(port).connected());
  // Destroying a program that is already closed has to work too.
  program.reset();
}

}  // namespace
}  // namespace serverui
