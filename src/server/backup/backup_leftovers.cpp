/*
 * Cleans up after backups and restores that were cut off. It removes abandoned snapshot and
 * file-ID temporary files, restore staging folders in the working folder, and partial files named
 * after this database in the working folder and in each backup folder. Every successful removal is
 * reported by its path, and failures are skipped without a report.
 */
#include "server/backup/backup_leftovers.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/held_temp_file.h"
#include "shared/format/concat.h"

namespace fs = std::filesystem;

namespace {

// A file being written beside its final name is ".<final name>.part-XXXXXX"
// (VolumeFiles, RestoreRun); this database's are named after it.
void removePartFiles(const std::string& folder, const std::string& databaseName, std::vector<std::string>& removed) {
  // The pattern begins with "." and the database name, so part files of other databases in the
  // same folder are left alone.
  for (const std::string& name : matchingFiles(folder, concat({".", databaseName, "*.part-*"}))) {
    const std::string path = (fs::path(folder) / name).string();
    std::error_code error;
    if (fs::remove(path, error)) removed.push_back(path);
  }
}

void removeStagingFolders(const std::string& workingFolder, std::vector<std::string>& removed) {
  for (const std::string& name : subfolders(workingFolder)) {
    if (!name.starts_with(backupTemp::kStagingFolderPrefix)) continue;
    const std::string path = (fs::path(workingFolder) / name).string();
    std::error_code error;
    if (fs::remove_all(path, error) > 0) removed.push_back(path);
  }
}

}  // namespace

std::vector<std::string> removeBackupLeftovers(const std::string& workingFolder, const std::string& databaseName,
                                               const std::vector<std::string>& backupFolders) {
  std::vector<std::string> removed;
  const std::string temp = systemTempFolder();
  for (const char* prefix : {backupTemp::kSnapshotPrefix, backupTemp::kFileIdListPrefix})
    if (removeAbandonedTempFiles(temp, prefix) > 0) removed.push_back(concat({temp, "/", prefix, "*"}));
  removeStagingFolders(workingFolder, removed);
  removePartFiles(workingFolder, databaseName, removed);
  // A backup folder that normalises to the working folder is skipped, because that folder was
  // cleaned just above.
  for (const std::string& folder : backupFolders)
    if (fs::path(folder).lexically_normal() != fs::path(workingFolder).lexically_normal())
      removePartFiles(folder, databaseName, removed);
  return removed;
}
