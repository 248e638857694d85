#pragma once
// The one row of backup settings in the database, and the slot claims of the
// automatic backups. Each call runs in a write transaction of the calling
// thread and commits it; a transaction the caller left open is committed
// first, so a caller that read under the shared lock can still claim a slot.
#include <ctime>
#include <optional>
#include <string>

#include "shared/records/backup_record.h"

class dbDatabase;

// The settings row, created with the new-database values when the table is empty.
BackupRecord loadBackupSettings(dbDatabase& db, std::time_t now, const std::string& workingFolder);

// The settings the backup window edits. The slot counter, the on-exit flag
// and the day of the last daily backup stay as they are stored, so an
// automatic backup that ran while the window was open is not undone.
struct EditedBackupSettings {
  bool everytime = false;
  bool everyday = false;
  bool everyhour = false;
  int totalBackup = 1;
  int hour = 1;
  std::string path;
  std::string path2;
  bool backupPath = false;
  bool backupPath2 = false;
  std::string backupTime;  // "hh:mm", the time of day of lastBackupDate
};
BackupRecord saveBackupSettings(dbDatabase& db, const EditedBackupSettings& edited, std::time_t now,
                                const std::string& workingFolder);

// A slot taken by an automatic backup, with the settings as stored after.
struct ClaimedSlot {
  int slot = 0;
  BackupRecord settings;
};

// The daily backup's slot when daily backups are on and none ran today;
// records today's backup and advances the counter. The claim is committed
// before any archive is written: a failed backup still counts.
std::optional<ClaimedSlot> claimDailySlot(dbDatabase& db, std::time_t now, const std::string& workingFolder);

// The on-exit backup's slot when backups on exit are on; advances the counter.
std::optional<ClaimedSlot> claimOnExitSlot(dbDatabase& db, std::time_t now, const std::string& workingFolder);
