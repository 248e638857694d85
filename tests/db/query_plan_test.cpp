// The plans a query may be run by give the same rows: a condition on a
// referred row's column read as a set of keys or through the join, a term
// kept off its index, and a page read off the order's index (given up for
// sorting when its rows lie far along the order) or sorted.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/query_compiler.h"
#include "fixture.h"
#include "shared/format/concat.h"

namespace {

class QueryPlanTest : public DatabaseTest {
 protected:
  // Rows whose price and creation date go together, so that a condition on
  // the price selects rows bunched at one end of the date order; some refer
  // to a building or district that is gone, or to none.
  void SetUp() override {
    DatabaseTest::SetUp();
    const auto central = db.insert(TDistrict{"Central", 0});
    const auto gone = db.insert(TDistrict{"Gone", 0});
    const std::vector<dbReference<TBuilding>> buildings = {
        db.insert(TBuilding{"Hui House", central, 1980}), db.insert(TBuilding{"Harbour", gone, 1999}),
        db.insert(TBuilding{"Kung", dbReference<TDistrict>(), 1970}), db.insert(TBuilding{"Lost", central, 1990}),
        dbReference<TBuilding>()};
    db.remove(buildings[3]);
    db.remove(gone);
    for (int i = 0; i < 200; ++i) {
      TProperty p;
      p.building = buildings[static_cast<std::size_t>(i) % buildings.size()];
      p.area = static_cast<int16_t>(i % 7 * 100);
      p.price = static_cast<float>(i);
      p.createDate = dbDateTime(i / 2);  // ties broken by oid
      p.key = concat({"K", std::to_string(i)});
      db.insert(p);
    }
    ASSERT_EQ(sqlite3_exec(db.connection(), "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
    db.commit();
    centralOid = std::to_string(central.getOid());
  }

  std::vector<oid_t> run(const dbCompiledQuery& compiled) {
    EXPECT_TRUE(compiled.ok) << compiled.error;
    return dbRunCompiledQuery(db.connection(), compiled);
  }

  std::string centralOid;
};

// "not not (c)" selects what c selects, yet keeps every path of c joined.
TEST_F(QueryPlanTest, ReferredRowConditionsSelectAsTheirJoinsDo) {
  const std::vector<std::string> conditions = {
      "building.district = " + centralOid,
      centralOid + " = building.district",
      "building.district <> " + centralOid,
      "building.district = null",
      "building.district.name = 'Central'",
      "building.district.name like '%'",
      "building.name like 'H%'",
      "building.year between 1975 and 1995",
      "building.year >= 1980 and area > 200",
      "building.year = 1970 or area = 600",
      "building.district.name <> 'x' and building.year < 1990",
      "not building.year = 1980",
      "building.name not like 'H%'",
  };
  // Under "not" a row whose building is gone or missing is still selected by
  // no condition on the building: 40 rows refer to each building.
  const std::vector<std::pair<std::string, std::size_t>> negated = {
      {"not building.year = 1980", 80},
      {"building.name not like 'H%'", 40},
      {"not (building.district.name = 'Central' or building.year > 1990)", 0},
      {"not building.year between 1975 and 2000", 40},
  };
  db.beginTransaction(dbSharedLock);
  const auto& table = TProperty::dbDescriptor();
  for (const auto& condition : conditions) {
    SCOPED_TRACE(condition);
    const dbCompiledQuery keySets = dbPlanQuery(db.connection(), table, dbQuery(condition + " order by price"));
    const dbCompiledQuery joined = dbCompileQuery(table, dbQuery("not not (" + condition + ") order by price"));
    EXPECT_EQ(joined.sql.find("IN (SELECT"), std::string::npos);
    EXPECT_EQ(run(keySets), run(joined));
  }
  for (const auto& [condition, rows] : negated) {
    SCOPED_TRACE(condition);
    EXPECT_EQ(run(dbPlanQuery(db.connection(), table, dbQuery(condition))).size(), rows);
  }
  const dbCompiledQuery district = dbPlanQuery(db.connection(), table, dbQuery(conditions.front()));
  EXPECT_NE(district.sql.find("t0.\"building\" IN (SELECT s1.\"_oid\""), std::string::npos) << district.sql;
  EXPECT_EQ(district.sql.find("JOIN"), std::string::npos) << district.sql;
  db.commit();
}

// With the statistics of 200 rows every range here is broad, so its column
// is read past the index whenever another term narrows the rows.
TEST_F(QueryPlanTest, BroadTermsKeptOffTheirIndexSelectTheSameRows) {
  const std::vector<std::pair<std::string, bool>> conditions = {
      {"createDate.stamp between 10 and 90 and area > 100", true},
      {"createDate > 5 and building.year < 1990", true},
      {"createDate >= 20 and createDate < 80", false},  // one column: its index counts the range alone
      {"createDate.stamp > 10 or area > 100", false},
  };
  db.beginTransaction(dbSharedLock);
  const auto& table = TProperty::dbDescriptor();
  for (const auto& [condition, offIndex] : conditions) {
    SCOPED_TRACE(condition);
    const dbQuery query(condition + " order by key");
    const dbCompiledQuery planned = dbPlanQuery(db.connection(), table, query);
    EXPECT_EQ(planned.countSql.find("+t0.\"createDate\"") != std::string::npos, offIndex) << planned.countSql;
    EXPECT_EQ(run(planned), run(dbCompileQuery(table, query)));
    EXPECT_EQ(dbCountCompiledQuery(db.connection(), planned), static_cast<int64_t>(run(planned).size()));
  }
  db.commit();
}

// Every window of a sorted selection, at either end and in the middle, is
// its slice of the whole: walked when the rows are near, sorted when the walk
// would pass too many rows the condition leaves out.
TEST_F(QueryPlanTest, EveryWindowIsItsSliceWhetherWalkedOrSorted) {
  const std::vector<std::string> queries = {
      "price >= 50 order by createDate",       // the rows start 100 rows along the order
      "price >= 50 order by createDate desc",  // the rows start at once
      "price < 20 order by createDate desc",
      "area = 300 order by createDate",
      "building.name like 'H%' order by createDate desc",
  };
  db.beginTransaction(dbSharedLock);
  const auto& table = TProperty::dbDescriptor();
  for (const auto& text : queries) {
    const dbCompiledQuery compiled = dbPlanQuery(db.connection(), table, dbQuery(text));
    EXPECT_FALSE(compiled.walkedSql.empty()) << text;
    const std::vector<oid_t> whole = run(compiled);
    for (std::size_t limit : {1, 3, 10}) {
      for (std::size_t first = 0; first <= whole.size(); ++first) {
        SCOPED_TRACE(text + " from " + std::to_string(first) + " limit " + std::to_string(limit));
        const auto end = whole.begin() + static_cast<std::ptrdiff_t>(std::min(whole.size(), first + limit));
        EXPECT_EQ(dbRunCompiledQueryWindow(db.connection(), compiled, first, limit, whole.size()),
                  std::vector<oid_t>(whole.begin() + static_cast<std::ptrdiff_t>(first), end));
      }
    }
  }
  db.commit();
}

}  // namespace
