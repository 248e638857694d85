#pragma once
// The benchmarks' server: a real one over "Kestrelon.mem" in a folder, with
// the full command table and the login pace, on a loopback port of the
// system's choice. A new database starts with the first administrator.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "db/database.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "server/database/stored_data_startup.h"
#include "server/handlers/command_table.h"
#include "server/handlers/session/handler_context.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_registry.h"
#include "shared/records/register_tables.h"

class BenchServer {
 public:
  // program: the benchmark's name, for its messages.
  BenchServer(const char* program, const std::filesystem::path& folder, int clients) : program_(program) {
    std::filesystem::create_directories(folder);
    registerRecordTables();
    if (!db_.open("Kestrelon", (folder / "Kestrelon.mem").c_str())) fail("cannot open the database");
    prepareStoredData(db_);
    api_ = std::make_unique<TolvarServerApi>(db_, makeCommandTable(handlers_), &handlers_.loginThrottle);
    thread_ = std::make_unique<ServerThread>(*api_, db_, clients);
  }
  ~BenchServer() {
    thread_->stop();
    db_.close();
  }
  BenchServer(const BenchServer&) = delete;
  BenchServer& operator=(const BenchServer&) = delete;

  // Starts serving; the settings of api() count from here.
  void start() {
    if (!thread_->start("localhost:0")) fail("the server does not listen");
  }
  int port() const { return api_->port(); }
  dbDatabase& db() { return db_; }
  TolvarServerApi& api() { return *api_; }

  [[noreturn]] void fail(const char* why) const {
    std::fprintf(stderr, "%s: %s\n", program_, why);
    std::exit(1);
  }

 private:
  const char* program_;
  dbDatabase db_;
  SessionRegistry logins_;
  ServerLog log_;
  HandlerContext handlers_{logins_, log_};
  std::unique_ptr<TolvarServerApi> api_;
  std::unique_ptr<ServerThread> thread_;
};
