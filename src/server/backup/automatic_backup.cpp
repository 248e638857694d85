/*
 * Writes one automatic backup. It asks the rotation code for the claimed slot's archive paths and
 * writes a live-database archive to each one. Failed paths are collected and the loop goes on
 * rather than stopping at the first.
 */
#include "server/backup/automatic_backup.h"

#include "server/backup/backup_file.h"
#include "server/backup/backup_rotation.h"
#include "server/backup/live_database_backup.h"
#include "server/database/tolvar_database.h"

std::vector<std::string> writeAutomaticArchives(TBackupFile& backup, tolvarDatabase& db, const ClaimedSlot& claimed,
                                                bool onExit,
                                                const std::function<void(const std::string&)>& beforeEach) {
  std::vector<std::string> failed;
  // One archive file each time, however large: no volume prompts at night.
  backup.MaxSize = 2147483647;
  for (const std::string& path :
       automaticArchivePaths(claimed.settings, claimed.slot, onExit, db.rootPath(), db.databaseName())) {
    if (beforeEach) beforeEach(path);
    if (!writeLiveDatabaseArchive(backup, db, path)) failed.push_back(path);
  }
  return failed;
}
