// How rows are written: a field keeping the row's own oid, updates that
// write only what changed, and files made while the own oid had an index.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

#include "fixture.h"

namespace {

// TDeal is a record whose oid field is marked dbOwnOid. The tests below expect that field to read
// back as the row's own oid, whatever the record held when it was inserted or updated, and expect
// conditions on it to compile to the _oid key.
struct TDeal {
  static constexpr const char* dbTableName = "TDeal";
  static const dbTableDescriptor& dbDescriptor();
  std::string buyer;
  int32_t oid = 0;
  int32_t price = 0;
};

const dbTableDescriptor& TDeal::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<TDeal>()
                                             .field("buyer", &TDeal::buyer)
                                             .field("oid", &TDeal::oid, dbOwnOid)
                                             .field("price", &TDeal::price)
                                             .index({"price"})
                                             .table();
  return table;
}
// Calling dbDescriptor while the namespace is initialized builds the static descriptor before any
// test runs; the bool exists only to force that call.
[[maybe_unused]] const bool registered = (TDeal::dbDescriptor(), true);

// selected runs the condition through a TDeal cursor and collects the oid of each selected row, in
// cursor order; an empty vector means nothing matched.
std::vector<oid_t> selected(const char* condition) {
  dbCursor<TDeal> rows;
  std::vector<oid_t> oids;
  // select returns a row count, so the loop starts only when it is above zero; after that,
  // gotoNext decides whether another row follows.
  for (bool more = rows.select(dbQuery(condition)) > 0; more; more = rows.gotoNext()) oids.push_back(rows.currentOid());
  return oids;
}

// number returns the first column of the first row the SQL yields, as a 64-bit integer, or -1 when
// the statement yields no row; a failed prepare is reported with the SQL text.
int64_t number(sqlite3* h, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(h, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  const int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return n;
}

using RowWrites = DatabaseTest;

TEST_F(RowWrites, TheOwnOidIsStoredWithTheRowAndFindsItAsTheRowKey) {
  const auto first = db.insert(TDeal{"a", 0, 1});
  // 12345 differs from any oid the database will assign, so a stored 12345 would show that the
  // record's value had been kept.
  const auto second = db.insert(TDeal{"b", 12345, 2});  // whatever the record held
  TDeal back;
  ASSERT_TRUE(db.get(second, back));
  EXPECT_EQ(back.oid, second.getOid());
  // 777 is handed to update in the same way; the read after it must still show the row's oid.
  back.oid = 777;  // an update cannot move it either
  db.update(second, back);
  ASSERT_TRUE(db.get(second, back));
  EXPECT_EQ(back.oid, second.getOid());
  EXPECT_EQ(selected(("oid = " + std::to_string(first.getOid())).c_str()), std::vector<oid_t>{first.getOid()});
  // Neither 12345 nor 777 was ever stored, so a query on them finds nothing.
  EXPECT_EQ(selected("oid = 12345 or oid = 777"), std::vector<oid_t>{});
  dbCursor<TDeal> rows;
  // The compiled SQL must compare the quoted "_oid" column against a bound parameter; on failure
  // the whole SQL is printed.
  EXPECT_NE(rows.compiledSql(dbQuery("oid = 5")).find("\"_oid\" = ?"), std::string::npos)
      << rows.compiledSql(dbQuery("oid = 5"));
  db.commit();
}

TEST_F(RowWrites, AnUpdateLeavesTheRowAsTheRecordSaysWhateverWasStored) {
  const auto row = db.insert(TDeal{"a", 0, 5});
  db.commit();
  // Stored values that differ from the record in some fields and not in
  // others: every field ends as the record has it, indexes included.
  const std::string changeUnder = "UPDATE TDeal SET buyer = 'other' WHERE _oid = " + std::to_string(row.getOid());
  // This goes straight through the connection, so the stored buyer becomes 'other' while the
  // stored price stays 5.
  ASSERT_EQ(sqlite3_exec(db.connection(), changeUnder.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  // The record agrees with the first insert on buyer, but not with what is stored, and differs
  // from both on price. Both fields must end as the record says.
  db.update(row, TDeal{"a", 0, 9});
  db.commit();
  TDeal back;
  ASSERT_TRUE(db.get(row, back));
  EXPECT_EQ(back.buyer, "a");
  EXPECT_EQ(back.price, 9);
  EXPECT_EQ(selected("price = 9"), std::vector<oid_t>{row.getOid()});
  EXPECT_TRUE(selected("price = 5").empty());
  // The same record again changes nothing and still finds its row; a row
  // that does not exist is refused.
  db.update(row, back);
  // Adding 1000 names an oid that was never inserted, so the update must throw instead of writing
  // nothing.
  EXPECT_THROW(db.update(dbReference<TDeal>(row.getOid() + 1000), back), dbException);
  // The commit above already kept the price change; this discards only the repeated update.
  db.rollback();
}

TEST_F(RowWrites, ArraysReadBackAsWrittenWhateverTheChange) {
  // The steps grow, replace a middle element, shrink, reorder, repeat an oid (1 twice) and empty
  // the array twice, and each must read back exactly in order.
  const std::vector<std::vector<oid_t>> steps = {
      {}, {1}, {1, 2}, {1, 2, 3}, {1, 9, 3}, {1, 9}, {9, 1}, {9, 1, 1, 4}, {}, {5, 6},
  };
  TProperty p;
  const auto row = db.insert(p);
  for (const auto& step : steps) {
    // Clearing first leaves p with only this step's references.
    p.contacts.clear();
    for (oid_t oid : step) p.contacts.append(dbReference<TContact>(oid));
    db.update(row, p);
    TProperty back;
    ASSERT_TRUE(db.get(row, back));
    std::vector<oid_t> stored;
    for (const auto& ref : back.contacts) stored.push_back(ref.getOid());
    EXPECT_EQ(stored, step);
  }
  db.commit();
}

TEST_F(RowWrites, ATextAnotherProgramLeftAsABlobIsWrittenBackAsTextWhenItsRowIsSaved) {
  TProperty p;
  p.floor = "12";
  p.remark = "sea view";
  const auto ref = db.insert(p);
  db.commit();
  // CAST to BLOB changes the storage class of both columns while leaving their bytes as they were.
  ASSERT_EQ(sqlite3_exec(db.connection(), "UPDATE \"TProperty\" SET floor = CAST(floor AS BLOB), remark = CAST(remark AS BLOB)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Saved with the same values: both are written back as texts, so that
  // they sort and compare as every other text does.
  db.update(ref, p);
  db.commit();
  db.beginTransaction(dbSharedLock);
  dbCursor<TProperty> rows;
  // In SQLite a BLOB never equals a TEXT literal, so this counts 1 only if both columns were
  // stored as text again.
  EXPECT_EQ(rows.select(dbQuery("floor = '12' and remark = 'sea view'")), 1);
  db.commit();
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.connection(), "SELECT typeof(floor), typeof(remark) FROM \"TProperty\"", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // typeof reports the storage class of each stored value, so both columns must now report text.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "text");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), "text");
  sqlite3_finalize(stmt);
}

TEST(RowWritesOnOldFiles, AnIndexOnTheOwnOidIsDroppedAndEveryCopyMadeToAgree) {
  TempFolder folder;
  const std::string file = folder.file("old.db");
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
  // Row 3 already holds its own oid, row 4 holds 0 and row 5 holds 9, an oid that no row has.
  ASSERT_EQ(sqlite3_exec(h,
                         "CREATE TABLE TDeal (_oid INTEGER PRIMARY KEY, buyer TEXT, oid INTEGER, price INTEGER);"
                         "CREATE INDEX \"TDeal.oid\" ON TDeal (oid);"
                         "INSERT INTO TDeal VALUES (3, 'kept', 3, 1), (4, 'never copied', 0, 2), (5, 'wrong', 9, 3);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(h);
  dbDatabase db;
  ASSERT_TRUE(db.open("Old", file.c_str()));
  // Opening must drop the index named "TDeal.oid".
  EXPECT_EQ(number(db.connection(), "SELECT count(*) FROM sqlite_master WHERE name = 'TDeal.oid'"), 0);
  // IS NOT also treats NULL as a value, so a count of 0 means every row's oid column equals its
  // _oid.
  EXPECT_EQ(number(db.connection(), "SELECT count(*) FROM TDeal WHERE oid IS NOT _oid"), 0);
  db.beginTransaction(dbSharedLock);
  // Each row is found by its own oid, and 9, row 5's old value, finds nothing.
  for (oid_t oid : {3, 4, 5}) EXPECT_EQ(selected(("oid = " + std::to_string(oid)).c_str()), std::vector<oid_t>{oid});
  EXPECT_TRUE(selected("oid = 9").empty());
  db.commit();
}

}  // namespace
