/*
 * Stores the single row of backup settings and hands out slots for the automatic backups, with
 * every call going through changeSettings. changeSettings commits any open transaction and takes
 * an exclusive transaction. It then reads the row through an update cursor, or builds the
 * new-database defaults when the table is empty, applies a change, commits, and on any exception
 * rolls back and rethrows. Loading therefore also writes, because it inserts a missing row. The
 * slot claims advance the counter and set isEveryTime in the same transaction that records them.
 */
#include "server/backup/backup_settings_store.h"

#include <algorithm>
#include <functional>

#include "db/cursor.h"
#include "server/backup/backup_rotation.h"
#include "shared/records/date_helpers.h"

namespace {

// Runs `change` on the settings row (created when missing) in a committed
// write transaction; the row is stored when `change` says so.
template <typename Result>
Result changeSettings(dbDatabase& db, std::time_t now, const std::string& workingFolder,
                      const std::function<Result(BackupRecord&, bool& store)>& change) {
  // The exclusive lock cannot be taken while the caller's own transaction is still open, so that
  // transaction is committed first.
  db.commit();
  db.beginTransaction(dbExclusiveLock);
  try {
    dbCursor<BackupRecord> row(dbCursorForUpdate, &db);
    bool store = false;
    Result result;
    if (row.select() == 0) {
      BackupRecord settings = newBackupSettings(now, workingFolder);
      result = change(settings, store);
      // A missing row is always inserted, whether or not the change asked to store it.
      db.insert(settings);
    } else {
      result = change(row.currentRecord(), store);
      // An existing row is written back only when the change set store.
      if (store) row.update();
    }
    db.commit();
    return result;
  } catch (...) {
    db.rollback();
    throw;
  }
}

std::optional<ClaimedSlot> claim(BackupRecord& settings, bool onExit, bool& store) {
  // A claim always stores the row and always returns a slot. Its copy of the settings is taken
  // after the counter has moved.
  store = true;
  ClaimedSlot claimed;
  claimed.slot = takeNextSlot(settings);
  settings.isEveryTime = onExit;
  claimed.settings = settings;
  return claimed;
}

}  // namespace

BackupRecord loadBackupSettings(dbDatabase& db, std::time_t now, const std::string& workingFolder) {
  return changeSettings<BackupRecord>(db, now, workingFolder,
                                      [](BackupRecord& settings, bool&) { return settings; });
}

BackupRecord saveBackupSettings(dbDatabase& db, const EditedBackupSettings& edited, std::time_t now,
                                const std::string& workingFolder) {
  return changeSettings<BackupRecord>(db, now, workingFolder, [&](BackupRecord& settings, bool& store) {
    settings.everytime = edited.everytime;
    settings.everyday = edited.everyday;
    settings.everyhour = edited.everyhour;
    // Both clamps keep the values inside int8_t, so an hour of 300 is stored as 127 and a slot
    // count of 0 as 1.
    settings.totalBackup = static_cast<int8_t>(std::clamp(edited.totalBackup, 1, mostBackupSlots));
    settings.hour = static_cast<int8_t>(std::clamp(edited.hour, -128, 127));
    settings.path = edited.path;
    settings.path2 = edited.path2;
    settings.backupPath = edited.backupPath;
    settings.backupPath2 = edited.backupPath2;
    // Only the time of day of lastBackupDate is replaced; its day stays as stored.
    setTimeFromText(settings.lastBackupDate, edited.backupTime);
    store = true;
    return settings;
  });
}

std::optional<ClaimedSlot> claimDailySlot(dbDatabase& db, std::time_t now, const std::string& workingFolder) {
  return changeSettings<std::optional<ClaimedSlot>>(
      db, now, workingFolder, [&](BackupRecord& settings, bool& store) -> std::optional<ClaimedSlot> {
        if (!settings.everyday || !dailyBackupDue(settings, now)) return std::nullopt;
        // The day is marked before the slot is taken, and both are committed together.
        markDailyBackup(settings, now);
        return claim(settings, false, store);
      });
}

std::optional<ClaimedSlot> claimOnExitSlot(dbDatabase& db, std::time_t now, const std::string& workingFolder) {
  return changeSettings<std::optional<ClaimedSlot>>(
      db, now, workingFolder, [&](BackupRecord& settings, bool& store) -> std::optional<ClaimedSlot> {
        if (!settings.everytime) return std::nullopt;
        return claim(settings, true, store);
      });
}
