#pragma once
// Small tables for the database layer's tests: properties in buildings in
// districts (two levels of references), with an array of contacts, dates,
// Big5 texts and every field type; and a database file in a fresh folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/db.h"
#include "platform/big5.h"
#include "support/temp_folder.h"

struct TDistrict {
  static constexpr const char* dbTableName = "TDistrict";
  static const dbTableDescriptor& dbDescriptor();
  std::string name;
  int32_t oid = 0;
};

struct TBuilding {
  static constexpr const char* dbTableName = "TBuilding";
  static const dbTableDescriptor& dbDescriptor();
  std::string name;
  dbReference<TDistrict> district;
  int16_t year = 0;
};

struct TContact {
  static constexpr const char* dbTableName = "TContact";
  static const dbTableDescriptor& dbDescriptor();
  std::string name;
  std::string tel;
};

struct TProperty {
  static constexpr const char* dbTableName = "TProperty";
  static const dbTableDescriptor& dbDescriptor();
  dbReference<TBuilding> building;
  dbArray<dbReference<TContact>> contacts;
  std::string floor;
  int16_t area = 0;
  float price = 0;
  dbDateTime createDate;
  std::string remark;
  int32_t oid = 0;
  int8_t version = 0;
  std::string key;
  double rent = 0;
  bool sold = false;
  dbArray<int8_t> raw;
};

// A database opened on a new file in a temporary folder.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db.open("Test", folder.file("test.db").c_str())); }
  void TearDown() override { db.close(); }

  TempFolder folder;
  dbDatabase db;
};
