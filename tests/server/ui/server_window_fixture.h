#pragma once
// The server window on a real database file in a fresh working folder, under
// Qt's offscreen platform, with the boxes it shows answered by the test and
// the backups it asks for counted.
#include <gtest/gtest.h>

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/api/tolvar_server_api.h"
#include "server/backup/ui/server_backups.h"
#include "server/database/tolvar_database.h"
#include "server/handlers/session/handler_context.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_registry.h"
#include "server/ui/server_form.h"
#include "shared/protocol/connection.h"
#include "shared/records/server_setup.h"
#include "shared/ui/modal_seam.h"
#include "support/temp_folder.h"
#include "support/test_client.h"

namespace serverui {

// Counts the backups the window asks for.
class CountingBackups : public ServerBackups {
 public:
  void removeLeftovers() override { leftoversRemovedBeforeDaily = daily == 0; }
  void dailyBackup(QWidget*) override { ++daily; }
  void backupOnExit(QWidget*) override { ++onExit; }
  void showBackupWindow(QWidget*, const std::function<void()>& stopServer) override {
    ++windows;
    stopServer();
  }
  bool leftoversRemovedBeforeDaily = false;
  int daily = 0;
  int onExit = 0;
  int windows = 0;
};

// One server program: its database object, the handlers' context (login
// list, log, page size), the connection server with the full command table,
// the backups and the window.
struct ServerProgram {
  ServerProgram();
  tolvarDatabase database;
  SessionRegistry logins;
  ServerLog log;
  HandlerContext handlers{logins, log};
  TolvarServerApi server;
  CountingBackups backups;
  TServerForm form;

  // The lines the window shows, once it has taken every posted change.
  QStringList logLines() const;
  // The port the server listens on; 0 when it does not.
  int listeningPort() const { return server.port(); }
};

// A client session on a server, logged in as the first administrator
// through the real login.
class Client {
 public:
  explicit Client(int port);
  bool connected() const { return client_.connected(); }
  // The number of rows of the first page of the building list; -1 on failure.
  int buildingPageRows();

 private:
  testserver::TestClient client_;
};

// A box or dialog the window showed.
struct Shown {
  QString kind;
  QString text;
};

class ServerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores settings (and nothing else) before any server program starts.
  // The settings row and an administrator the test client logs in as.
  void storeSettings(const ServerSetup& settings);
  // Settings for a server on a free port chosen by the system.
  static ServerSetup settingsOnAnyPort(bool autoStart = true);
  std::unique_ptr<ServerProgram> startProgram();

  // Answers boxes: a TYesNoForm notice with its single button, everything
  // else with the test's own answerer; each is recorded in `shown`.
  void answerDialogs(std::function<int(const ModalShown&)> answerSettings = nullptr);
  std::vector<Shown> shown;

  TempFolder tempFolder_{"kestrelon-server-ui"};
  std::filesystem::path folder;

 private:
  std::optional<InWorkingFolder> inFolder_;
  std::unique_ptr<ScopedModalAnswerer> answerer_;
};

}  // namespace serverui
