#pragma once
// The server's database in a fresh working folder (the test's current
// folder while it runs), with every record table, and a clock the tests set.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "server/database/tolvar_database.h"
#include "shared/records/register_tables.h"

class ServerDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "Asia/Hong_Kong", 1);
    ::tzset();
    registerRecordTables();
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrelon-rotation-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = std::filesystem::canonical(pattern);
    std::filesystem::current_path(folder);
    db = std::make_unique<tolvarDatabase>();
    ASSERT_TRUE(db->open("Kestrelon"));
  }
  void TearDown() override {
    if (db) db->close();
    db.reset();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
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
  std::filesystem::path previous_;
};
