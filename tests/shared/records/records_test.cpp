// The record tables: registration, values of a record made without values,
// and what survives a trip through the store.
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/big5.h"
#include "shared/records/permissions.h"
#include "shared/records/records.h"
#include "shared/records/register_tables.h"
#include "support/temp_database.h"

namespace {

// The seventeen tables walked by the per-table tests; a table missing from this list is skipped by
// every loop over it.
const std::vector<std::string> recordTables = {
    "Employee", "ServerSetup", "EmpMsg", "Building", "Category", "Contact", "Property", "Event", "History",
    "Type", "Direction", "Detail", "District", "Rent", "BackupRecord", "PrintPreviewSetup", "TolvarException"};

// Tables are registered before each lookup, so no test depends on another having done so. A
// missing name throws with that name instead of handing back a null descriptor.
const dbTableDescriptor& table(const std::string& name) {
  registerRecordTables();
  const dbTableDescriptor* found = dbTableDescriptor::find(name);
  if (found == nullptr) throw std::runtime_error("table not registered: " + name);
  return *found;
}

// Expected field counts per table; adding or removing a field in a record changes its count here.
TEST(RecordTables, EveryTableIsRegisteredWithItsFieldCount) {
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"Employee", 11}, {"ServerSetup", 6}, {"EmpMsg", 6}, {"Building", 9}, {"Category", 4},
      {"Contact", 2}, {"Property", 37}, {"Event", 3}, {"History", 13}, {"Type", 4}, {"Direction", 4},
      {"Detail", 4}, {"District", 4}, {"Rent", 16}, {"BackupRecord", 12}, {"PrintPreviewSetup", 3},
      {"TolvarException", 5}};
  for (const auto& [name, count] : expected) EXPECT_EQ(table(name).getFields().size(), count) << name;
}

// Every field of every listed table is checked, so an index added anywhere other than
// EmpMsg.transDate fails here.
TEST(RecordTables, OnlyTheMessageDateIsIndexed) {
  for (const auto& name : recordTables)
    for (const auto& field : table(name).getFields())
      EXPECT_EQ(field.isIndexed(), name == "EmpMsg" && field.name == "transDate") << name << "." << field.name;
}

TEST(RecordTables, ReferencesNameTheTablesTheyPointAt) {
  const auto& property = table("Property");
  EXPECT_EQ(property.findField("building")->refTableName, "Building");
  EXPECT_EQ(property.findField("type")->refTableName, "Type");
  EXPECT_EQ(property.findField("contacts")->refTableName, "Contact");
  EXPECT_EQ(property.findField("events")->refTableName, "Event");
  EXPECT_EQ(table("Building").findField("district")->refTableName, "District");
  EXPECT_EQ(table("EmpMsg").findField("to")->refTableName, "Employee");
}

// A writer must never meet an unset text, and a number made without a value
// must not carry garbage into the store or onto the wire.
TEST(RecordTables, RecordMadeWithoutValuesIsEmptyZeroAndNull) {
  // Each record is made through its descriptor and read back field by field as a dbValue. std::get
  // throws if the value holds another alternative, so a field of the wrong type also fails. A
  // DateTime made without a value reads back as -1, not 0.
  for (const auto& name : recordTables) {
    const auto& t = table(name);
    auto record = t.makeRecord();
    for (const auto& field : t.getFields()) {
      dbValue v = field.load(record.get());
      switch (field.type) {
        case dbFieldType::Text:
        case dbFieldType::ByteArray: EXPECT_EQ(std::get<std::string>(v), "") << name << "." << field.name; break;
        case dbFieldType::ReferenceArray: EXPECT_TRUE(std::get<std::vector<oid_t>>(v).empty()) << name; break;
        case dbFieldType::Real4:
        case dbFieldType::Real8: EXPECT_EQ(std::get<double>(v), 0.0) << name << "." << field.name; break;
        case dbFieldType::DateTime: EXPECT_EQ(std::get<int64_t>(v), -1) << name << "." << field.name; break;
        default: EXPECT_EQ(std::get<int64_t>(v), 0) << name << "." << field.name; break;
      }
    }
  }
}

// Item k must hold bit 1 << k, and its Big5 text must convert back to the UTF-8 text. 0x7fff is
// the low 15 bits; with the login bit cleared, hasPermission must report login as missing.
TEST(Permissions, ItemKIsBitKAndEveryTextHasABig5Form) {
  for (std::size_t k = 0; k < permissionItems.size(); ++k) {
    EXPECT_EQ(permissionItems[k].bit, 1 << k);
    EXPECT_EQ(big5ToUtf8(permissionItemBig5(k)), permissionItems[k].text);
  }
  EXPECT_EQ(editablePermissions, 0x7fff);
  EXPECT_TRUE(hasPermission(firstAdministratorPermissions, permManageMandates));
  EXPECT_FALSE(hasPermission(editablePermissions & ~permLogin, permLogin));
}

// A distinctive value for every field type; floats are chosen so that a
// conversion through double that lost bits would show.
dbValue sampleValue(const dbFieldDescriptor& field) {
  // Each field type gets its own value. Real4 gets 0.1f widened to double, which differs from the
  // double 0.1, so a Real4 passed through double exactly must still equal it. Text starts with a
  // Big5 prefix and adds the field name, so no two fields share a text.
  switch (field.type) {
    case dbFieldType::Text: return big5("樓盤 ") + field.name;
    case dbFieldType::Int1: return int64_t{-2};
    case dbFieldType::Int2: return int64_t{-12345};
    case dbFieldType::Int4: return int64_t{-1234567890};
    case dbFieldType::Real4: return static_cast<double>(0.1f);
    case dbFieldType::Real8: return 0.1;
    case dbFieldType::Bool: return int64_t{1};
    case dbFieldType::DateTime: return int64_t{1700000000};
    case dbFieldType::Reference: return int64_t{42};
    case dbFieldType::ReferenceArray: return std::vector<oid_t>{7, 3, 5};
    case dbFieldType::ByteArray: return std::string("\x00\xff\x80z", 4);
  }
  // Reached only for a type value outside the cases above.
  return int64_t{0};
}

// Gives each test the db_ of TempDatabaseTest.
class RecordStore : public TempDatabaseTest {};

// Every field of every table is written with its sample value, inserted, and read into a second
// record made by the descriptor. All fields must match, except a field flagged as the row's own
// oid, which must hold the oid the insert returned.
TEST_F(RecordStore, EveryFieldOfEveryTableSurvivesTheStore) {
  for (const auto& name : recordTables) {
    const auto& t = table(name);
    auto written = t.makeRecord();
    for (const auto& field : t.getFields()) field.store(written.get(), sampleValue(field));
    oid_t oid = db_.insertRecord(t, written.get());
    auto read = t.makeRecord();
    ASSERT_TRUE(db_.fetchRecord(t, oid, read.get())) << name;
    // A field keeping the row's own oid is stored with the oid the row got.
    for (const auto& field : t.getFields())
      EXPECT_EQ(field.load(read.get()), field.isOwnOid() ? dbValue(int64_t{oid}) : field.load(written.get()))
          << name << "." << field.name;
  }
}

// 127, 128 and 255 sit on both sides of a byte's sign bit; read back as a signed byte, 128 would
// become -128. Both Employee and Category are checked.
TEST_F(RecordStore, VersionBytesKeepAllEightBits) {
  for (uint8_t version : {uint8_t{127}, uint8_t{128}, uint8_t{255}}) {
    Employee e;
    e.version = version;
    Employee back;
    ASSERT_TRUE(db_.get(db_.insert(e), back));
    EXPECT_EQ(back.version, version);
    Category c;
    c.version = version;
    Category cback;
    ASSERT_TRUE(db_.get(db_.insert(c), cback));
    EXPECT_EQ(cback.version, version);
  }
}

// back.price starts at -1 so a price not written by get would show. memcmp compares the float's
// bits exactly. 16777217 is 2^24 + 1, which a float cannot hold, and nextafter gives the smallest
// float above 1, so any rounding on the way shows. Fields left unset come back invalid, null or
// empty.
TEST_F(RecordStore, RealsAndNullsComeBackExactly) {
  Property p;
  p.price = 1234.567f;
  p.rent = 16777217.0f;  // not representable: the float nearest to it must come back
  p.averagePrice = std::nextafter(1.0f, 2.0f);
  p.contacts.append(dbReference<Contact>(9));
  p.contacts.append(dbReference<Contact>(2));
  Property back;
  back.price = -1;
  ASSERT_TRUE(db_.get(db_.insert(p), back));
  EXPECT_EQ(std::memcmp(&back.price, &p.price, sizeof p.price), 0);
  EXPECT_EQ(back.rent, p.rent);
  EXPECT_EQ(back.averagePrice, p.averagePrice);
  EXPECT_FALSE(back.createDate.isValid());
  EXPECT_TRUE(back.building.isNull());
  EXPECT_EQ(back.contacts, p.contacts);
  EXPECT_TRUE(back.events.empty());
}

}  // namespace
