/*
 * Checks the typed settings in a fixed order and returns the first problem found, so a later
 * problem shows only after the earlier ones are fixed.
 */
#include "server/backup/backup_settings_check.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "server/database/settings_check.h"

namespace {

bool folderExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

BackupSettingsProblem checkBackupSettings(const TypedBackupSettings& typed) {
  using P = BackupSettingsProblem;
  if (typed.backupPath && !folderExists(typed.path)) return P::missingFolder1;
  if (typed.backupPath2 && !folderExists(typed.path2)) return P::missingFolder2;
  // This is a plain text comparison, so one folder spelled two ways is not reported.
  if (typed.backupPath && typed.backupPath2 && typed.path == typed.path2) return P::sameFolders;
  if (typed.totalBackup > 127) return P::tooManySlots;
  // Hours that are not a number pass the size and hourly checks and are reported last.
  const std::optional<int32_t> hour = parseWholeNumber(typed.hour);
  if (hour && *hour > 127) return P::hourTooLarge;
  if (typed.everyhour && !typed.everytime) return P::hourlyWithoutExit;
  // Hours that are no number would be stored as nothing sensible either.
  if (!hour || (typed.everyhour && *hour <= 0)) return P::hourNotPositive;
  return P::none;
}
