#pragma once
// A real database file in a fresh temporary folder with every record table,
// open for the test's thread with no transaction running, and helpers that
// store the rows an older database would hold.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "db/db.h"
#include "shared/records/records.h"
#include "shared/records/register_tables.h"
#include "support/temp_folder.h"

class StoredDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRecordTables();
    dir_ = tempFolder_.path();
    ASSERT_TRUE(db_.open("Kestrelon", (dir_ / "Kestrelon.mem").c_str()));
  }
  void TearDown() override {
    db_.rollback();
    db_.close();
  }

  void storeSettingsAtVersion(int16_t version) {
    ServerSetup setup;
    setup.port = 9100;
    setup.autoStart = false;
    setup.maxCount = 20;
    setup.maxClient = 5;
    setup.dataVersion = version;
    db_.insert(setup);
    db_.commit();
  }

  dbReference<Property> storeProperty(float price, int16_t area, int16_t realArea, const char* taxId,
                                      const char* checkId) {
    Property p;
    p.price = price;
    p.area = area;
    p.realArea = realArea;
    p.tax_id = taxId;
    p.check_id = checkId;
    auto ref = db_.insert(p);
    db_.commit();
    return ref;
  }

  template <class Record>
  int count() {
    dbCursor<Record> rows(dbCursorViewOnly, &db_);
    return rows.select();
  }

  template <class Record>
  Record fetch(dbReference<Record> ref) {
    Record record;
    EXPECT_TRUE(db_.get(ref, record));
    return record;
  }

  int16_t storedDataVersion() {
    dbCursor<ServerSetup> setup(dbCursorViewOnly, &db_);
    return setup.select() ? setup->dataVersion : -1;
  }

  dbDatabase db_;
  TempFolder tempFolder_{"kestrelon-startup"};
  std::filesystem::path dir_;
};
