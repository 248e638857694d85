#pragma once
// The record command tests' fixture: the real server (full command table,
// logins included) on a loopback port, clients logged in on it, and rows
// seeded straight into its database.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "db/database.h"
#include "shared/protocol/connection.h"
#include "support/record_seed.h"
#include "support/test_server.h"

namespace records_test {

class RecordCommands : public ::testing::Test {
 protected:
  RecordCommands();

  // A new connection, logged in as the stored employee (with its id,
  // password and drive).
  std::unique_ptr<WWWconnection> connectAs(oid_t employee);
  // The first administrator's connection (every permission).
  WWWconnection& admin() { return *admin_; }
  oid_t adminOid() const { return server_.adminOid(); }
  // An employee with the login right only; its password is "pw-" + id.
  oid_t addAgent(const char* id);
  // The server's working folder (the client program, the backups).
  const std::filesystem::path& workingFolder() const { return server_.folder(); }

 private:
  testserver::TestServer server_;

 protected:
  // The server's database, attached to the test's thread.
  dbDatabase& db;
  std::unique_ptr<recordseed::RecordSeed> seed;

 private:
  std::unique_ptr<WWWconnection> admin_;
};

}  // namespace records_test
