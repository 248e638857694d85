/*
 * Reads the settings or creates the first-run records when none exist, then runs the data upgrades
 * and commits, all in one exclusive transaction that is rolled back on any exception.
 */
#include "server/database/stored_data_startup.h"

#include "db/database.h"
#include "server/database/data_upgrades.h"
#include "server/database/first_run.h"

StoredDataAtStart prepareStoredData(dbDatabase& db) {
  db.beginTransaction(dbExclusiveLock);
  try {
    StoredDataAtStart start;
    if (std::optional<ServerSetup> stored = readServerSettings(db)) {
      start.settings = *stored;
    } else {
      start.settings = createFirstRunRecords(db);
      start.newDatabase = true;
    }
    start.upgradesApplied = applyDataUpgrades(db);
    // The upgrades may rewrite the settings row, so it is read again; if no row is found, the
    // value read or created earlier is kept.
    start.settings = readServerSettings(db).value_or(start.settings);
    db.commit();
    return start;
  } catch (...) {
    db.rollback();
    throw;
  }
}
