#pragma once
// A database file in a fresh temporary folder, open for the test's thread,
// with every record table registered.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "db/database.h"
#include "shared/records/register_tables.h"
#include "support/temp_folder.h"

class TempDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRecordTables();
    dir_ = temp_.path();
    ASSERT_TRUE(db_.open("Kestrelon", (dir_ / "Kestrelon.mem").c_str()));
    db_.beginTransaction(dbExclusiveLock);
  }
  void TearDown() override {
    db_.commit();
    db_.close();
  }

  TempFolder temp_{"records"};
  dbDatabase db_;
  std::filesystem::path dir_;
};
