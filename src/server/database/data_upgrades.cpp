/*
 * Data upgrades are a fixed table of numbered steps, each one a function over the whole database,
 * and a runner walks the table in order against ServerSetup.dataVersion. The helpers either insert
 * one lookup row and point every Property or Building at it, or recompute derived prices row by
 * row through an update cursor.
 */
#include "server/database/data_upgrades.h"

#include <utility>

#include "db/cursor.h"
#include "platform/big5.h"
#include "shared/records/building.h"
#include "shared/records/lookup.h"
#include "shared/records/property.h"
#include "shared/records/server_setup.h"

namespace {

// Inserts a lookup row (stored with its own oid, as every lookup row is).
template <class Lookup>
dbReference<Lookup> insertLookup(dbDatabase& db, const char* utf8Name, const char* id) {
  Lookup row;
  // The UTF-8 name is converted to Big5 before it is stored.
  row.name = big5(utf8Name);
  row.id = id;
  return db.insert(row);
}

template <class Record>
bool anyRow(dbDatabase& db) {
  // The view-only cursor is used only to learn whether the table has any row.
  dbCursor<Record> rows(dbCursorViewOnly, &db);
  return rows.select() > 0;
}

// Applies change to every stored row of the table.
template <class Record, class Change>
void changeEveryRow(dbDatabase& db, Change change) {
  dbCursor<Record> rows(dbCursorForUpdate, &db);
  // With no rows there is no current record, so the do-while body must not run.
  if (rows.select() == 0) return;
  do {
    change(rows.currentRecord());
    rows.update();
  } while (rows.next());
}

// A price per square foot; no area gives 0 rather than an infinite price.
float perSquareFoot(float price, int16_t area) { return area > 0 ? price / area : 0.0f; }

void seedTypes(dbDatabase& db) {
  // A database with no properties gets no lookup row.
  if (!anyRow<Property>(db)) return;
  auto type = insertLookup<Type>(db, "A", "101");
  changeEveryRow<Property>(db, [&](Property& p) { p.type = type; });
}

void computeAveragePrices(dbDatabase& db) {
  changeEveryRow<Property>(db, [](Property& p) { p.averagePrice = perSquareFoot(p.price, p.area); });
}

void seedDirectionsAndDetails(dbDatabase& db) {
  if (!anyRow<Property>(db)) return;
  auto direction = insertLookup<Direction>(db, "東", "101");
  auto detail = insertLookup<Detail>(db, "細節A", "101");
  changeEveryRow<Property>(db, [&](Property& p) {
    p.direction = direction;
    p.detail = detail;
  });
}

void seedDistricts(dbDatabase& db) {
  if (!anyRow<Building>(db)) return;
  auto district = insertLookup<District>(db, "地區一", "101");
  changeEveryRow<Building>(db, [&](Building& b) { b.district = district; });
}

void computeNetAveragePrices(dbDatabase& db) {
  changeEveryRow<Property>(db, [](Property& p) {
    // A real area below 1, such as 0, is raised to 1 and its average is set to 0; otherwise a
    // price of 1000000 over 500 gives 2000.
    if (p.realArea < 1) {
      p.realArea = 1;
      p.averageReal = 0;
    } else {
      p.averageReal = p.price / p.realArea;
    }
  });
}

void swapRatesAndSearchNumbers(dbDatabase& db) {
  // Running this step twice would swap the fields back, which the version check prevents.
  changeEveryRow<Property>(db, [](Property& p) { std::swap(p.tax_id, p.check_id); });
}

void noWork(dbDatabase&) {}

struct Step {
  int16_t number;
  void (*work)(dbDatabase&);
};

// Numbers must ascend; the last one, 12, matches currentDataVersion in the header.
const Step steps[] = {
    {2, noWork},
    {3, seedTypes},
    {4, computeAveragePrices},
    {5, seedDirectionsAndDetails},
    {7, seedDistricts},
    {9, computeNetAveragePrices},
    {10, swapRatesAndSearchNumbers},
    {12, noWork},
};

}  // namespace

const std::vector<int16_t>& dataUpgradeSteps() {
  // The list is built once, on the first call, from the step table.
  static const std::vector<int16_t> numbers = [] {
    std::vector<int16_t> list;
    for (const Step& step : steps) list.push_back(step.number);
    return list;
  }();
  return numbers;
}

std::vector<int16_t> applyDataUpgrades(dbDatabase& db) {
  if (!db.inWriteTransaction()) db.beginTransaction(dbExclusiveLock);
  std::vector<int16_t> applied;
  for (const Step& step : steps) {
    // A fresh cursor is opened for each step, because the previous step's work has run since. A
    // missing settings row ends the run with the steps applied so far.
    dbCursor<ServerSetup> setup(dbCursorForUpdate, &db);
    if (setup.select() == 0) return applied;
    // With a stored version of 5, steps 2 to 5 are skipped and steps 7, 9, 10 and 12 run, leaving
    // 12 stored.
    if (setup->dataVersion >= step.number) continue;
    // The number is stored before the work runs, in the same transaction, so a rollback undoes
    // both.
    setup->dataVersion = step.number;
    setup.update();
    step.work(db);
    applied.push_back(step.number);
  }
  return applied;
}
