#include "server_window_fixture.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

#include <cstdlib>

#include "db/cursor.h"
#include "net/tcp_socket.h"
#include "server/database/data_upgrades.h"
#include "server/handlers/command_table.h"
#include "server/handlers/list/list_handler.h"
#include "shared/records/register_tables.h"
#include "support/qt_app.h"

namespace serverui {

namespace {

constexpr int32_t signInCommand = command::login;
constexpr std::size_t buildingRowTexts = 8;

// The list command at its place, and a sign-in that names the session's
// employee directly.
CommandTable testCommands() {
  CommandTable table;
  table[command::list] = handleList;
  table[signInCommand] = [](WWWconnection& con) {
    if (con.readMessage()) con.userData = con.readInt32();
    return true;
  };
  table[command::logout] = [](WWWconnection& con) {
    con.userData.reset();
    return false;
  };
  return table;
}

}  // namespace

ServerProgram::ServerProgram(bool fullCommandTable)
    : logins(fullCommandTable ? loginList() : ownLogins),
      log(fullCommandTable ? serverLog() : ownLog),
      server(database, fullCommandTable ? makeCommandTable() : testCommands()),
      form(TServerForm::Parts{database, server, backups, logins, log}) {}

QStringList ServerProgram::logLines() const {
  QCoreApplication::sendPostedEvents();
  return form.log->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

Client::Client(int port, int32_t employee) {
  con.sock = std::make_unique<TcpSocket>();
  if (!con.sock->connect("localhost:" + std::to_string(port))) {
    con.sock.reset();
    return;
  }
  con.writeInt32(employee);
  con.sendCommand(signInCommand);
}

int Client::buildingPageRows() {
  con.writeString("Building");
  con.writeString("");
  con.writeInt8(1);
  con.writeInt32(0);
  if (!con.sendCommand(command::list) || !con.readMessage()) return -1;
  con.readInt32();  // the total
  int rows = 0;
  while (*con.readString() != 0) {
    for (std::size_t i = 1; i < buildingRowTexts; ++i) con.readString();
    ++rows;
  }
  return rows;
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

std::unique_ptr<ServerProgram> ServerWindowTest::startProgram(bool fullCommandTable) {
  auto program = std::make_unique<ServerProgram>(fullCommandTable);
  program->form.FormShow();
  return program;
}

void ServerWindowTest::answerDialogs(std::function<int(const ModalShown&)> answerSettings) {
  answerer_.reset();
  answerer_ = std::make_unique<ScopedModalAnswerer>([this, answerSettings](const ModalShown& box) {
    shown.push_back({box.kind, box.text});
    if (box.kind == QLatin1String("TServerSetupForm") && answerSettings) return answerSettings(box);
    return pressButton(box, box.buttons.value(0));
  });
}

}  // namespace serverui
