#pragma once
// The rotating automatic archives: their names, the folders they go to, the
// slot each one writes and when the daily one is due. Both automatic
// backups share one slot counter, so the newest archive is always the slot
// just before the counter.
#include <ctime>
#include <string>
#include <vector>

#include "shared/records/backup_record.h"

inline constexpr int mostBackupSlots = 127;

// The settings a new database starts with: daily backups into 7 slots (3
// when the working folder's path ends with "db"), none on exit, no
// location, the last daily backup today at 00:00 (so none on the first day).
BackupRecord newBackupSettings(std::time_t now, const std::string& workingFolder);

// "<database><slot>.tbk" and, for a backup on exit, "<database><slot>T.tbk".
std::string dailyArchiveName(const std::string& databaseName, int slot);
std::string onExitArchiveName(const std::string& databaseName, int slot);

// The folders an automatic backup writes into: each ticked location whose
// trimmed text names an existing folder, or the working folder when none does.
std::vector<std::string> backupFolders(const BackupRecord& settings, const std::string& workingFolder);

// The number of slots kept; a stored value outside 1..127 counts as its
// nearest bound, so the slot arithmetic never divides by zero.
int slotCount(const BackupRecord& settings);

// The slot the next automatic backup writes (the counter, or 0 when the
// stored counter is negative), advancing the counter past it.
int takeNextSlot(BackupRecord& settings);

// The slot that the newest automatic backup wrote.
int newestSlot(const BackupRecord& settings);

// Local midnight at the start of the day of `now`.
std::time_t startOfLocalDay(std::time_t now);

// True unless the day of the last daily backup is today. A missing date
// makes it due, so a damaged row cannot stop the daily backups for good.
bool dailyBackupDue(const BackupRecord& settings, std::time_t now);

// Records a daily backup today, keeping the backup-time setting (the time
// of day of lastBackupDate).
void markDailyBackup(BackupRecord& settings, std::time_t now);

// Full paths of the archives one automatic backup writes into `slot`.
std::vector<std::string> automaticArchivePaths(const BackupRecord& settings, int slot, bool onExit,
                                               const std::string& workingFolder,
                                               const std::string& databaseName);

// The newest automatic archive: the newest slot, under the on-exit name when
// a backup on exit wrote it, in the first folder the backups write into.
std::string latestArchivePath(const BackupRecord& settings, const std::string& workingFolder,
                              const std::string& databaseName);
