/*
 * Builds one server program per test inside a temporary working folder, with every modal box
 * answered by a recording answerer. Settings and an administrator are written straight to the
 * database before the program starts. The program's members are built in declaration order, so the
 * database, login registry and log exist before the server and window that hold them.
 */
#include "server_window_fixture.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

#include <cstdlib>

#include "db/cursor.h"
#include "net/tcp_socket.h"
#include "server/database/data_upgrades.h"
#include "server/handlers/command_table.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/list_rows.h"
#include "shared/records/permissions.h"
#include "shared/records/register_tables.h"
#include "support/qt_app.h"

namespace serverui {

ServerProgram::ServerProgram()
    : server(database, makeCommandTable(handlers)), form(TServerForm::Parts{database, server, backups, handlers}) {}

QStringList ServerProgram::logLines() const {
  // Log lines appended on other threads reach the window as posted events, which are delivered
  // here before the text is read.
  QCoreApplication::sendPostedEvents();
  return form.log->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

Client::Client(int port) : client_(port) {
  // A connection that fails stays logged out, and connected() then reports it.
  if (client_.connected()) client_.login();
}

int Client::buildingPageRows() {
  const auto page = client_.exchange(
      command::list, [](WWWconnection& c) { writeBuildingListRequest(c, {.condition = "", .sort = 1, .offset = 0}); },
      readBuildingListReply);
  // An empty reply, as after the server has stopped, counts as -1.
  return page ? static_cast<int>(page->rows.size()) : -1;
}

void ServerWindowTest::SetUp() {
  ensureQtApp();
  registerRecordTables();
  folder = tempFolder_.path();
  inFolder_.emplace(folder);
}

void ServerWindowTest::TearDown() {
  answerer_.reset();
  inFolder_.reset();
}

void ServerWindowTest::storeSettings(const ServerSetup& settings) {
  tolvarDatabase db;
  ASSERT_TRUE(db.open("Kestrelon"));
  db.insert(settings);
  // An agency's database holds its administrator too; the test client logs in as them.
  Employee admin;
  admin.id = testserver::adminId;
  admin.name = "Administrator";
  admin.password = testserver::adminPassword;
  admin.permission = permLogin;
  const dbReference<Employee> ref = db.insert(admin);
  // The oid is known only once the insert returns its reference, so the employee is written a
  // second time to hold it.
  admin.oid = ref.getOid();
  db.update(ref, admin);
  db.commit();
  db.close();
}

ServerSetup ServerWindowTest::settingsOnAnyPort(bool autoStart) {
  ServerSetup settings;
  settings.port = 0;
  settings.autoStart = autoStart;
  settings.maxCount = 32;
  settings.maxClient = 2;
  settings.dataVersion = currentDataVersion;
  return settings;
}

std::unique_ptr<ServerProgram> ServerWindowTest::startProgram() {
  auto program = std::make_unique<ServerProgram>();
  program->form.FormShow();
  return program;
}

void ServerWindowTest::answerDialogs(std::function<int(const ModalShown&)> answerSettings) {
  // The old answerer goes first, so only one is active at a time.
  answerer_.reset();
  answerer_ = std::make_unique<ScopedModalAnswerer>([this, answerSettings](const ModalShown& box) {
    shown.push_back({box.kind, box.text});
    if (box.kind == QLatin1String("TServerSetupForm") && answerSettings) return answerSettings(box);
    // Boxes other than the settings form, and every box when no settings answer is given, get
    // their first button.
    return pressButton(box, box.buttons.value(0));
  });
}

}  // namespace serverui
