// The data upgrades against a database of an older data version.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/big5.h"
#include "server/database/data_upgrades.h"
#include "stored_data_fixture.h"

namespace {

using DataUpgrades = StoredDataTest;

// Keeps the order of dataUpgradeSteps() and only the steps with a higher number than version.
std::vector<int16_t> stepsAbove(int16_t version) {
  std::vector<int16_t> steps;
  for (int16_t step : dataUpgradeSteps())
    if (step > version) steps.push_back(step);
  return steps;
}

template <class Lookup>
Lookup onlyRow(dbDatabase& db) {
  dbCursor<Lookup> rows(dbCursorViewOnly, &db);
  EXPECT_EQ(rows.select(), 1);
  return rows.currentRecord();
}

TEST_F(DataUpgrades, FromVersionThreeEachLaterStepRunsOnceInOrder) {
  storeSettingsAtVersion(3);
  // 600 over 400 gives the 1.5 average price, and 600 over 300 the 2.0 real average.
  auto flat = storeProperty(600, 400, 300, "RATES-1", "SEARCH-1");
  auto noNetArea = storeProperty(500, 250, 0, "", "SEARCH-2");
  Building estate;
  estate.name = "Estate";
  auto building = db_.insert(estate);
  db_.commit();

  // A version-3 database runs only steps 4, 5, 7, 9, 10 and 12, in that order, and ends at version
  // 12.
  EXPECT_EQ(applyDataUpgrades(db_), (std::vector<int16_t>{4, 5, 7, 9, 10, 12}));
  db_.commit();
  EXPECT_EQ(storedDataVersion(), 12);

  Property p = fetch(flat);
  EXPECT_FLOAT_EQ(p.averagePrice, 1.5f);
  EXPECT_FLOAT_EQ(p.averageReal, 2.0f);
  EXPECT_EQ(p.realArea, 300);
  // The two ids come out exchanged: the second stored id is the tax id and the first the check id.
  EXPECT_EQ(p.tax_id, "SEARCH-1");
  EXPECT_EQ(p.check_id, "RATES-1");
  EXPECT_TRUE(p.type.isNull()) << "step 3 had already run";

  Property q = fetch(noNetArea);
  // A net area of 0 becomes 1, and its real average price stays 0 instead of being divided by 0.
  EXPECT_EQ(q.realArea, 1);
  EXPECT_FLOAT_EQ(q.averageReal, 0.0f);
  EXPECT_EQ(q.tax_id, "SEARCH-2");
  EXPECT_EQ(q.check_id, "");

  // Each lookup table is seeded with exactly one row, and the flats and the building point at
  // those rows.
  Direction east = onlyRow<Direction>(db_);
  Detail detail = onlyRow<Detail>(db_);
  District district = onlyRow<District>(db_);
  EXPECT_EQ(east.name, big5("東"));
  EXPECT_EQ(east.id, "101");
  EXPECT_EQ(detail.name, big5("細節A"));
  EXPECT_EQ(district.name, big5("地區一"));
  EXPECT_EQ(district.id, "101");
  EXPECT_EQ(p.direction.getOid(), east.oid);
  EXPECT_EQ(q.detail.getOid(), detail.oid);
  EXPECT_EQ(fetch(building).district.getOid(), district.oid);
  EXPECT_EQ(count<Type>(), 0);

  // Run again: nothing changes, the swap in particular is not undone.
  EXPECT_TRUE(applyDataUpgrades(db_).empty());
  db_.commit();
  EXPECT_EQ(fetch(flat).tax_id, "SEARCH-1");
  EXPECT_EQ(count<Direction>(), 1);
}

TEST_F(DataUpgrades, FromVersionZeroTheTypeStepGivesEveryPropertyTheFirstType) {
  storeSettingsAtVersion(0);
  auto flat = storeProperty(100, 200, 100, "", "");
  // From version 0 every step runs, including the one that creates type A with id 101 and gives it
  // to every property.
  EXPECT_EQ(applyDataUpgrades(db_), dataUpgradeSteps());
  db_.commit();
  Type a = onlyRow<Type>(db_);
  EXPECT_EQ(a.name, "A");
  EXPECT_EQ(a.id, "101");
  EXPECT_EQ(fetch(flat).type.getOid(), a.oid);
  EXPECT_GT(a.oid, 0);
}

TEST_F(DataUpgrades, EachStartingVersionRunsExactlyTheStepsAboveIt) {
  // Versions above the current one, such as 13 and 30, run nothing and keep their number.
  for (int16_t version : {0, 2, 5, 6, 8, 9, 11, 12, 13, 30}) {
    SCOPED_TRACE(version);
    db_.beginTransaction(dbExclusiveLock);
    {
      // The settings row is removed each time, so every starting version is stored on its own.
      dbCursor<ServerSetup> all(dbCursorForUpdate, &db_);
      if (all.select()) all.removeAllSelected();
    }
    db_.commit();
    storeSettingsAtVersion(version);
    EXPECT_EQ(applyDataUpgrades(db_), stepsAbove(version));
    db_.commit();
    EXPECT_EQ(storedDataVersion(), std::max<int16_t>(version, currentDataVersion));
  }
  // Lookups are only seeded when there are rows to attach them to.
  EXPECT_EQ(count<Type>() + count<Direction>() + count<Detail>() + count<District>(), 0);
}

TEST_F(DataUpgrades, AFlatWithoutAreaGetsNoInfinitePrice) {
  storeSettingsAtVersion(3);
  // Area 0: dividing the price of 100 by it would be infinite, so the average price stays 0.
  auto noArea = storeProperty(100, 0, 0, "", "");
  applyDataUpgrades(db_);
  db_.commit();
  EXPECT_FLOAT_EQ(fetch(noArea).averagePrice, 0.0f);
}

TEST_F(DataUpgrades, WithoutSettingsNothingRuns) {
  storeProperty(100, 100, 100, "T", "C");
  // Without a settings row there is no data version, and no step runs.
  EXPECT_TRUE(applyDataUpgrades(db_).empty());
}

}  // namespace
