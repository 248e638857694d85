// The planner's figures follow a file that one process grows: the word
// index's own tables get none (a figure sampled while they were small made
// every change of the index scan them whole), and the other tables' figures
// are sampled again as they grow, for every connection of the process.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <future>
#include <string>
#include <thread>

#include "db/text_index.h"
#include "fixture.h"

namespace {

struct TMemo {
  static constexpr const char* dbTableName = "TMemo";
  static const dbTableDescriptor& dbDescriptor();
  std::string text;
};

const dbTableDescriptor& TMemo::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<TMemo>().field("text", &TMemo::text, dbTextIndexed).table();
  return table;
}
[[maybe_unused]] const bool registered = (TMemo::dbDescriptor(), true);

// How SQLite would run the statement on the connection, as one line.
std::string planOf(sqlite3* connection, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(connection, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    return std::string("cannot plan: ") + sqlite3_errmsg(connection);
  std::string plan;
  while (sqlite3_step(stmt) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
  sqlite3_finalize(stmt);
  return plan;
}

// The statement by which the word index merges its stored words.
std::string wordMergeDelete() {
  return "DELETE FROM \"" + dbTextIndexName("TMemo") + "_data\" WHERE id >= 1 AND id <= 2";
}

const std::string kMemoRange = "SELECT * FROM TMemo WHERE _oid >= 1 AND _oid <= 2";

std::vector<std::string> figuresOf(sqlite3* connection, const std::string& tablePrefix) {
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(connection, "SELECT tbl || ': ' || stat FROM sqlite_stat1 WHERE substr(tbl, 1, length(?1)) = ?1",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(stmt, 1, tablePrefix.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<std::string> figures;
  while (sqlite3_step(stmt) == SQLITE_ROW) figures.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  return figures;
}

void insertMemos(dbDatabase& db, int transactions, int rowsEach) {
  for (int t = 0; t < transactions; ++t) {
    for (int i = 0; i < rowsEach; ++i) db.insert(TMemo{"memo " + std::to_string(t) + " " + std::to_string(i)});
    db.commit();
  }
}

// A file that an earlier version sampled with two memos (figures for every
// table, the word index's too), opened again and grown to thousands of memos
// by the same process, while a second thread's connection stays open.
TEST(PlannerStatistics, FollowTheFileAsOneProcessGrowsIt) {
  TempFolder folder;
  const std::string file = folder.file("grown.db");
  dbDatabase db;
  ASSERT_TRUE(db.open("Grown", file.c_str()));
  insertMemos(db, 1, 2);
  db.close();
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(old, "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(figuresOf(old, dbTextIndexName("TMemo")).empty());
  sqlite3_close(old);

  ASSERT_TRUE(db.open("Grown", file.c_str()));
  EXPECT_EQ(figuresOf(db.connection(), dbTextIndexName("TMemo")), std::vector<std::string>{});
  EXPECT_EQ(figuresOf(db.connection(), "TMemo"), std::vector<std::string>{"TMemo: 2"});
  EXPECT_NE(planOf(db.connection(), wordMergeDelete()).find("SEARCH"), std::string::npos);

  // A worker's connection, planning with the figures of two memos.
  std::promise<void> grown, checked;
  std::promise<std::string> planBefore, planAfter;
  std::thread worker([&] {
    db.attach();
    planBefore.set_value(planOf(db.connection(), kMemoRange));
    grown.get_future().wait();
    // Its next read finds the figures sampled since.
    db.beginTransaction(dbSharedLock);
    dbCursor<TMemo> memos;
    memos.select();
    planAfter.set_value(planOf(db.connection(), kMemoRange));
    db.commit();
    checked.get_future().wait();
    db.detach();
  });
  EXPECT_NE(planBefore.get_future().get().find("SCAN"), std::string::npos);

  insertMemos(db, 40, 100);
  grown.set_value();
  EXPECT_NE(planAfter.get_future().get().find("SEARCH"), std::string::npos);
  checked.set_value();
  worker.join();

  const std::vector<std::string> figures = figuresOf(db.connection(), "TMemo");
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_GE(std::stoi(figures[0].substr(std::string("TMemo: ").size())), 2000);
  EXPECT_EQ(figuresOf(db.connection(), dbTextIndexName("TMemo")), std::vector<std::string>{});
  EXPECT_NE(planOf(db.connection(), wordMergeDelete()).find("SEARCH"), std::string::npos);
}

}  // namespace
