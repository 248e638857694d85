#pragma once
// The server's database in a fresh working folder (the test's current
// folder while it runs), with every record table, and a clock the tests set.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "server/database/tolvar_database.h"
#include "shared/records/register_tables.h"
#include "support/in_time_zone.h"
#include "support/temp_folder.h"

class ServerDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRecordTables();
    folder = temp_.path();
    inFolder_.emplace(folder);
    db = std::make_unique<tolvarDatabase>();
    ASSERT_TRUE(db->open("Kestrelon"));
  }
  void TearDown() override {
    if (db) db->close();
    db.reset();
    inFolder_.reset();
  }

  // Local noon of a day in March 2024, Hong Kong time.
  static std::time_t day(int n) {
    std::tm parts {};
    parts.tm_year = 124;
    parts.tm_mon = 2;
    parts.tm_mday = n;
    parts.tm_hour = 12;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
  }

  std::string file(const std::string& name) const { return (folder / name).string(); }
  std::string liveFile() const { return file("Kestrelon.mem"); }

  // Runs one SQL statement on a connection of its own and returns the first
  // column of its first row as text ("" when there is none).
  static std::string queryText(const std::string& databaseFile, const std::string& sql) {
    sqlite3* connection = nullptr;
    std::string result;
    if (sqlite3_open_v2(databaseFile.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return result;
  }

  std::filesystem::path folder;
  std::unique_ptr<tolvarDatabase> db;

 private:
  InTimeZone zone_{"Asia/Hong_Kong"};
  TempFolder temp_{"kestrelon-rotation"};
  std::optional<InWorkingFolder> inFolder_;
};
