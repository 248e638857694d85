#pragma once
// A real database file in a fresh temporary folder, with a write transaction
// open as a handler would have it when it calls a rule.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "db/db.h"
#include "platform/big5.h"
#include "shared/records/records.h"
#include "shared/records/register_tables.h"

class RulesDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRecordTables();
    std::string pattern = (std::filesystem::temp_directory_path() / "rules-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(db.open("Kestrelon", (folder_ / "Kestrelon.mem").c_str()));
    db.beginTransaction(dbExclusiveLock);
  }

  void TearDown() override {
    db.rollback();
    db.close();
    std::filesystem::remove_all(folder_);
  }

  // Stores a main-table row the way the insert handler does: with its own oid.
  template <class T>
  dbReference<T> store(T record) {
    dbReference<T> ref = db.insert(record);
    record.oid = ref.getOid();
    db.update(ref, record);
    return ref;
  }

  // Stores a contact or event row (they keep no oid of their own).
  template <class T>
  dbReference<T> storePlain(const T& record) {
    return db.insert(record);
  }

  template <class T>
  int rowCount() {
    dbCursor<T> rows;
    return rows.select();
  }

  template <class T>
  bool exists(dbReference<T> ref) {
    T record{};
    return db.get(ref, record);
  }

  template <class T>
  T fetch(dbReference<T> ref) {
    T record{};
    EXPECT_TRUE(db.get(ref, record));
    return record;
  }

  dbDatabase db;

 private:
  std::filesystem::path folder_;
};

template <class T>
T named(std::string name, std::string id = {}) {
  T record{};
  record.name = std::move(name);
  record.id = std::move(id);
  return record;
}
