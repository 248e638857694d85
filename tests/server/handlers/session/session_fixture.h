#pragma once
// A real server with the full command table, and waits on the login list,
// which the server changes on its worker threads.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <string>

#include "server/handlers/session/session_registry.h"
#include "shared/records/employee.h"
#include "shared/records/permissions.h"
#include "shared/records/tolvar_exception.h"
#include "support/test_server.h"

class SessionCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    server.logins().setListener([this](const SessionChange& change) {
      std::lock_guard lock(mutex_);
      lastSerial_ = change.serial;
      changed_.notify_all();
    });
  }
  void TearDown() override { server.logins().setListener(nullptr); }

  // Waits until the login list holds n rows. The limit only keeps a broken
  // server from hanging the suite.
  bool waitForLoginRows(std::size_t n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return server.logins().count() == n; });
  }

  // For the tests of what refused logins answer, not of their pace.
  void answerRefusalsAtOnce() {
    LoginThrottle::Limits limits;
    limits.freeRefusals = INT_MAX;
    server.handlers().loginThrottle.setLimits(limits);
  }

  // An employee "AGENT" with the password "secret" and the login right alone.
  oid_t addAgent(std::string name = {}) {
    Employee agent;
    agent.id = "AGENT";
    agent.name = std::move(name);
    agent.password = "secret";
    agent.permission = permLogin;
    return server.addEmployee(agent);
  }

  int failedCommandRows() {
    server.database().beginTransaction(dbSharedLock);
    dbCursor<TolvarException> rows(dbCursorViewOnly, &server.database());
    const int n = rows.select();
    server.database().commit();
    return n;
  }

  testserver::TestServer server;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t lastSerial_ = 0;
};
