#pragma once
// A real server for protocol tests: the full command table served on a
// loopback port of its own, over a fresh server database in a
// temporary working folder that starts with the first administrator and the
// new-database settings. Clients talk to it through TestClient
// (support/test_client.h).
//
//   testserver::TestServer server;
//   testserver::TestClient admin(server.port());
//   ASSERT_EQ(admin.login(), server.adminOid());
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "db/cursor.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "server/database/first_run.h"
#include "server/database/tolvar_database.h"
#include "server/handlers/command_table.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_handlers.h"
#include "server/handlers/session/session_registry.h"
#include "shared/protocol/connection.h"
#include "shared/records/employee.h"
#include "shared/records/register_tables.h"
#include "support/temp_folder.h"
#include "support/test_client.h"
#include "support/unused_port.h"

namespace testserver {

// Time limits for the server under test; an empty one keeps the server's own.
struct ServerLimits {
  std::optional<std::chrono::milliseconds> login{};    // to log in after connecting
  std::optional<std::chrono::milliseconds> work{};     // a command's database work
  std::optional<std::chrono::milliseconds> command{};  // the next request, whole
};

class TestServer {
 public:
  explicit TestServer(int clients = 4, const ServerLimits& limits = {}) {
    registerRecordTables();
    openDatabase();
    database_.beginTransaction(dbExclusiveLock);
    createFirstRunRecords(database_);
    database_.commit();
    adminOid_ = findEmployee(adminId);
    server_ = std::make_unique<TolvarServerApi>(database_, countingBegun(makeCommandTable(handlers_)),
                                                &handlers_.loginThrottle);
    if (limits.login) server_->loginTimeLimit = *limits.login;
    if (limits.work) server_->workTimeLimit = *limits.work;
    thread_ = std::make_unique<ServerThread>(*server_, database_, clients);
    if (limits.command) thread_->commandTimeLimit = *limits.command;
    if (!startOnAnUnusedPort()) throw std::runtime_error("the test server does not listen");
  }

  ~TestServer() {
    thread_->stop();
    database_.close();
  }

  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return server_->port(); }
  // How many requests of this command the server has begun to serve, for a
  // test that waits until a worker has taken one (the logout handler also
  // runs at the end of every connection).
  int commandsBegun(int32_t command) const { return begun_.at(static_cast<std::size_t>(command)); }
  // The handlers' own login list, log and page size.
  HandlerContext& handlers() { return handlers_; }
  SessionRegistry& logins() { return logins_; }
  ServerLog& log() { return log_; }
  // The server goes away: the listener closes and every connection ends...
  void stopServing() {
    stoppedPort_ = port();
    thread_->stop();
  }
  // ...and comes back on the same port.
  bool serveAgain() { return thread_->start("localhost:" + std::to_string(stoppedPort_)); }
  // Attached to the test's thread; each use is the test's own transaction.
  tolvarDatabase& database() { return database_; }
  // The working folder: the database file, the client program, the backups.
  const std::filesystem::path& folder() const { return folder_.path(); }
  oid_t adminOid() const { return adminOid_; }
  std::chrono::milliseconds replyTimeLimit() const { return server_->replyTimeLimit; }

  // The oid of the employee with this id, 0 when there is none.
  oid_t findEmployee(const std::string& id) {
    database_.beginTransaction(dbSharedLock);
    dbQuery byId;
    byId.add("id = ").bind(id);
    dbCursor<Employee> rows(dbCursorViewOnly, &database_);
    const oid_t oid = rows.select(byId) > 0 ? rows.currentOid() : 0;
    database_.commit();
    return oid;
  }

  // Stores a new employee (its oid field set to its own oid) and returns the oid.
  oid_t addEmployee(Employee employee) {
    database_.beginTransaction(dbExclusiveLock);
    const dbReference<Employee> ref = database_.insert(employee);
    employee.oid = ref.getOid();
    database_.update(ref, employee);
    database_.commit();
    return ref.getOid();
  }

 private:
  // A port outside the system's automatic range, so that while the server is
  // away (stopServing) no other test's connection can take it; another test
  // may take a drawn port before the server opens it: then another is drawn.
  bool startOnAnUnusedPort() {
    for (int attempt = 0; attempt < 5; ++attempt)
      if (thread_->start("localhost:" + std::to_string(testports::unusedPort()))) return true;
    return false;
  }

  // The server database takes the process's current folder as its working
  // folder when it first opens.
  void openDatabase() {
    const bool opened = [&] {
      InWorkingFolder here(folder_.path());
      return database_.open("Kestrelon");
    }();
    if (!opened) throw std::runtime_error("the test database does not open");
  }

  CommandTable countingBegun(CommandTable table) {
    for (std::size_t command = 0; command < table.size(); ++command) {
      if (!table[command]) continue;
      table[command] = [this, command, handler = std::move(table[command])](WWWconnection& con) {
        ++begun_[command];
        return handler(con);
      };
    }
    return table;
  }

  TempFolder folder_{"kestrelon-server"};
  std::array<std::atomic<int>, commandCount> begun_{};
  SessionRegistry logins_;
  ServerLog log_;
  HandlerContext handlers_{logins_, log_};
  tolvarDatabase database_;
  oid_t adminOid_ = 0;
  int stoppedPort_ = 0;
  std::unique_ptr<TolvarServerApi> server_;
  std::unique_ptr<ServerThread> thread_;
};

}  // namespace testserver
