// Indexes over several fields: created with the table, read for an order
// without a condition in either direction, with ties following the last key.
// A number-order index reads texts of digits in the order of their numbers.
#include <sqlite3.h>

#include <map>

#include "db/query_compiler.h"
#include "fixture.h"

namespace {

// TFlat has a single index over floor then price.
struct TFlat {
  static constexpr const char* dbTableName = "TFlat";
  static const dbTableDescriptor& dbDescriptor() {
    static const dbTableDescriptor table =
        dbFieldList<TFlat>().field("floor", &TFlat::floor).field("price", &TFlat::price).index({"floor", "price"}).table();
    return table;
  }
  std::string floor;
  float price = 0;
};

// TCode's number-order index is expected to serve order by length(code), code without a sort.
struct TCode {
  static constexpr const char* dbTableName = "TCode";
  static const dbTableDescriptor& dbDescriptor() {
    static const dbTableDescriptor table = dbFieldList<TCode>().field("code", &TCode::code).numberOrderIndex("code").table();
    return table;
  }
  std::string code;
};

// plan prefixes the SQL with EXPLAIN QUERY PLAN and joins the detail column (index 3) of each row
// with "; ", so that tests can look for INDEX or TEMP B-TREE.
std::string plan(dbDatabase& db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db.connection(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr);
  std::string text;
  while (sqlite3_step(stmt) == SQLITE_ROW) text += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)) + std::string("; ");
  sqlite3_finalize(stmt);
  return text;
}

TEST(StorageIndex, OrdersWithoutAConditionReadTheIndexAndTiesFollowTheLastKey) {
  // The call builds the descriptor before open.
  TFlat::dbDescriptor();
  TempFolder folder;
  dbDatabase db;
  ASSERT_TRUE(db.open("T", (folder.path() / "t.mem").c_str()));
  db.beginTransaction(dbExclusiveLock);
  std::vector<oid_t> oids;
  // Every price is 0, so rows with the same floor tie on both index keys; the expected orders put
  // tied rows in rising oid when ascending and in falling oid when descending.
  for (const char* floor : {"2", "1", "2", "1"}) {
    TFlat f;
    f.floor = floor;
    oids.push_back(db.insert(f).getOid());
  }
  for (const char* order : {"order by floor, price", "order by floor desc, price desc"}) {
    const dbCompiledQuery q = dbCompileQuery(TFlat::dbDescriptor(), dbQuery(order));
    ASSERT_TRUE(q.ok);
    const std::string p = plan(db, q.sql);
    // An INDEX step with no TEMP B-TREE means SQLite reads the order straight from the index
    // without sorting.
    EXPECT_NE(p.find("INDEX"), std::string::npos) << order << ": " << p;
    EXPECT_EQ(p.find("TEMP B-TREE"), std::string::npos) << order << ": " << p;
  }
  auto run = [&](const char* text) { return dbRunCompiledQuery(db.connection(), dbCompileQuery(TFlat::dbDescriptor(), dbQuery(text))); };
  EXPECT_EQ(run("order by floor"), (std::vector<oid_t>{oids[1], oids[3], oids[0], oids[2]}));
  EXPECT_EQ(run("order by floor desc"), (std::vector<oid_t>{oids[2], oids[0], oids[3], oids[1]}));
  // With a condition the selected rows are sorted, in the same order.
  EXPECT_EQ(run("price = 0 order by floor desc"), (std::vector<oid_t>{oids[2], oids[0], oids[3], oids[1]}));
  db.commit();
  db.close();
}

TEST(StorageIndex, ANumberOrderIndexReadsCodesByLengthThenTextWithoutSorting) {
  TCode::dbDescriptor();
  TempFolder folder;
  dbDatabase db;
  ASSERT_TRUE(db.open("T", (folder.path() / "t.mem").c_str()));
  db.beginTransaction(dbExclusiveLock);
  std::map<std::string, oid_t> oids;
  // "A1" is not all digits, so it shows how a non-numeric code falls within the length-then-text
  // order.
  for (const char* code : {"999", "2", "1000", "A1", "10"}) {
    TCode c;
    c.code = code;
    oids[code] = db.insert(c).getOid();
  }
  for (const char* order : {"order by length(code) desc, code desc", "order by length(code), code"}) {
    const std::string p = plan(db, dbCompileQuery(TCode::dbDescriptor(), dbQuery(order)).sql);
    EXPECT_NE(p.find("INDEX"), std::string::npos) << order << ": " << p;
    EXPECT_EQ(p.find("TEMP B-TREE"), std::string::npos) << order << ": " << p;
  }
  const std::vector<oid_t> descending = dbRunCompiledQuery(
      db.connection(), dbCompileQuery(TCode::dbDescriptor(), dbQuery("order by length(code) desc, code desc")));
  // Traced: length 4 gives 1000, length 3 gives 999, then the two codes of length 2 in falling
  // text order, where 'A' (0x41) is above '1' (0x31), so A1 comes before 10, and length 1 gives 2.
  EXPECT_EQ(descending, (std::vector<oid_t>{oids["1000"], oids["999"], oids["A1"], oids["10"], oids["2"]}));
  db.commit();
  db.close();
}

}  // namespace
