#pragma once
// A real server on a loopback port over a database file in a temporary
// folder, clients logged in on it, and rows seeded straight into its database.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "db/database.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "shared/protocol/connection.h"
#include "support/record_seed.h"

namespace records_test {

class RecordCommands : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new connection, logged in as the stored employee.
  std::unique_ptr<WWWconnection> connectAs(oid_t employee);
  // The administrator's connection (every permission).
  WWWconnection& admin() { return *admin_; }
  oid_t adminOid() const { return adminOid_; }
  // An employee with the login right only.
  oid_t addAgent(const char* id);

  std::filesystem::path folder;
  dbDatabase db;
  std::unique_ptr<recordseed::RecordSeed> seed;

 private:
  std::unique_ptr<TolvarServerApi> server_;
  std::unique_ptr<ServerThread> serverThread_;
  std::unique_ptr<WWWconnection> admin_;
  oid_t adminOid_ = 0;
};

}  // namespace records_test
