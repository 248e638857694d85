/*
 * Runs each settings read or change in its own exclusive write transaction through
 * inWriteTransaction, which commits and returns the lambda's result, or rolls back and rethrows.
 */
#include "server/database/stored_settings.h"

#include "db/cursor.h"
#include "db/database.h"
#include "server/database/first_run.h"

namespace {

// Runs work in a write transaction: committed when it returns, rolled back
// when it raises.
template <class Work>
auto inWriteTransaction(dbDatabase& db, Work work) {
  db.beginTransaction(dbExclusiveLock);
  try {
    auto result = work();
    db.commit();
    return result;
  } catch (...) {
    db.rollback();
    throw;
  }
}

}  // namespace

std::optional<ServerSetup> loadStoredSettings(dbDatabase& db) {
  return inWriteTransaction(db, [&] { return readServerSettings(db); });
}

SettingsChange changeStoredSettings(dbDatabase& db, const std::function<bool(ServerSetup&)>& change) {
  return inWriteTransaction(db, [&] {
    SettingsChange result;
    dbCursor<ServerSetup> stored(dbCursorForUpdate, &db);
    // With no settings row, as in a new database, the result has refused false and stored empty.
    if (stored.select() == 0) return result;
    // The change edits the cursor's record in place; when it returns false, update is skipped, so
    // the stored row keeps its old values when the transaction commits.
    if (!change(stored.currentRecord())) {
      result.refused = true;
      return result;
    }
    stored.update();
    result.stored = stored.currentRecord();
    return result;
  });
}
