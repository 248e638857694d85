/*
 * Builds the default settings for a new database, names the rotating archives and turns a settings
 * row into the folders and full paths that an automatic backup writes. The slot counter lastBackup
 * holds the next slot to write. takeNextSlot returns that slot and advances the counter modulo
 * slotCount, and newestSlot steps one back from the counter, wrapping to the last slot. The daily
 * schedule compares the day of lastBackupDate with local midnight of now. markDailyBackup moves
 * that date to today but keeps its time of day.
 */
#include "server/backup/backup_rotation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shared/format/blank_trim.h"
#include "shared/records/date_helpers.h"

namespace {

constexpr int defaultSlots = 7;
constexpr int slotsOnDbFolders = 3;

bool endsWith(const std::string& text, const std::string& tail) {
  // The size test comes first so the offset text.size() - tail.size() cannot wrap below zero; for
  // "/srv/mydb" and "db" the compare starts at offset 7.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload does not throw, so a missing or unreadable path just gives false; an
  // empty path is rejected before the filesystem is asked.
  return !path.empty() && std::filesystem::is_directory(path, error);
}

dbDateTime toDate(std::time_t time) { return dbDateTime(static_cast<int32_t>(time)); }

std::string joinPath(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

BackupRecord newBackupSettings(std::time_t now, const std::string& workingFolder) {
  BackupRecord settings;
  settings.lastBackupDate = toDate(startOfLocalDay(now));
  settings.everytime = false;
  settings.everyday = true;
  settings.lastBackup = 0;
  // The test is case-sensitive and matches any path whose last two characters are "db", so
  // "/srv/mydb" gets 3 slots and "/srv/myDB" gets 7.
  settings.totalBackup = endsWith(workingFolder, "db") ? slotsOnDbFolders : defaultSlots;
  settings.backupPath = false;
  settings.backupPath2 = false;
  settings.everyhour = false;
  settings.hour = 1;
  settings.isEveryTime = false;
  return settings;
}

std::string dailyArchiveName(const std::string& databaseName, int slot) {
  return databaseName + std::to_string(slot) + ".tbk";
}

std::string onExitArchiveName(const std::string& databaseName, int slot) {
  return databaseName + std::to_string(slot) + "T.tbk";
}

std::vector<std::string> backupFolders(const BackupRecord& settings, const std::string& workingFolder) {
  std::vector<std::string> folders;
  // Each pair holds a location's tick and a pointer to its text, so both locations go through one
  // loop in a fixed order. Location 1 comes first in the result whenever it qualifies.
  for (const auto& [ticked, text] : {std::pair{settings.backupPath, &settings.path},
                                     std::pair{settings.backupPath2, &settings.path2}}) {
    // The trimmed text is used both for the folder test and as the folder that is returned.
    const std::string folder(trimBlanks(*text, Blanks::whitespace));
    if (ticked && isFolder(folder)) folders.push_back(folder);
  }
  // The result is never empty, which automaticArchivePaths and latestArchivePath depend on.
  if (folders.empty()) folders.push_back(workingFolder);
  return folders;
}

int slotCount(const BackupRecord& settings) {
  // A stored 0 or a negative count becomes 1, so the modulo in takeNextSlot always has a positive
  // divisor.
  return std::clamp(static_cast<int>(settings.totalBackup), 1, mostBackupSlots);
}

int takeNextSlot(BackupRecord& settings) {
  // Example with 7 slots: a counter of 6 returns slot 6 and stores 0, so the next backup writes
  // slot 0; a counter of -3 returns slot 0 and stores 1.
  const int slot = std::max(0, static_cast<int>(settings.lastBackup));
  // The stored value is below slotCount, which is at most 127, so it always fits the int8_t.
  settings.lastBackup = static_cast<int8_t>((slot + 1) % slotCount(settings));
  return slot;
}

int newestSlot(const BackupRecord& settings) {
  // With 7 slots, a counter of 0 gives 6, the last slot, and a counter of 3 gives 2.
  return settings.lastBackup <= 0 ? slotCount(settings) - 1 : settings.lastBackup - 1;
}

std::time_t startOfLocalDay(std::time_t now) {
  std::tm parts {};
  localtime_r(&now, &parts);
  parts.tm_hour = 0;
  parts.tm_min = 0;
  parts.tm_sec = 0;
  // A value of -1 makes mktime decide whether daylight saving applies at midnight, instead of
  // reusing the flag that was in effect at now.
  parts.tm_isdst = -1;
  return std::mktime(&parts);
}

bool dailyBackupDue(const BackupRecord& settings, std::time_t now) {
  if (!settings.lastBackupDate.isValid()) return true;
  dbDateTime day = settings.lastBackupDate;
  // Only the day is compared: the time is zeroed on a copy. Any difference, including a stored day
  // later than today, makes the backup due.
  setTimeFromText(day, "00:00");
  return day != toDate(startOfLocalDay(now));
}

void markDailyBackup(BackupRecord& settings, std::time_t now) {
  // The time of day is read before the date is replaced, because the replacement resets the time
  // to midnight.
  const std::string backupTime = formatTimeOfDay(settings.lastBackupDate);
  settings.lastBackupDate = toDate(startOfLocalDay(now));
  setTimeFromText(settings.lastBackupDate, backupTime);
}

std::vector<std::string> automaticArchivePaths(const BackupRecord& settings, int slot, bool onExit,
                                               const std::string& workingFolder,
                                               const std::string& databaseName) {
  const std::string name = onExit ? onExitArchiveName(databaseName, slot) : dailyArchiveName(databaseName, slot);
  std::vector<std::string> paths;
  // There is one path per folder, in the order backupFolders gives, so the list has at least one
  // entry.
  for (const std::string& folder : backupFolders(settings, workingFolder)) paths.push_back(joinPath(folder, name));
  return paths;
}

std::string latestArchivePath(const BackupRecord& settings, const std::string& workingFolder,
                              const std::string& databaseName) {
  // isEveryTime is set by each slot claim, so it tells whether the newest slot was written under
  // the on-exit name. front() is the first folder, location 1 when it qualifies.
  return automaticArchivePaths(settings, newestSlot(settings), settings.isEveryTime, workingFolder,
                               databaseName)
      .front();
}
