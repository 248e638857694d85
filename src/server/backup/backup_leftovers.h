#pragma once
// What a backup or a restore leaves behind when its process is killed half
// way: a snapshot of the database and an archive's file list in the system's
// temporary folder, a partly written archive (".Kestrelon3.tbk.part-...") in a
// backup folder, a restore's staging folder (".restore-...") and a partly
// restored file beside the database. The server removes them when it starts.
#include <string>
#include <vector>

namespace backupTemp {
// In the system's temporary folder, each held while in use (HeldTempFile):
// servers that share the folder leave each other's alone.
inline constexpr const char* kSnapshotPrefix = "kestrelon-snapshot-";
inline constexpr const char* kFileIdListPrefix = "kestrelon-fid-";
// Beside the live database.
inline constexpr const char* kStagingFolderPrefix = ".restore-";
}  // namespace backupTemp

// Removes the leftovers of this database's backups and restores from the
// system's temporary folder, the working folder and the backup folders;
// returns the paths it removed.
std::vector<std::string> removeBackupLeftovers(const std::string& workingFolder, const std::string& databaseName,
                                               const std::vector<std::string>& backupFolders);
