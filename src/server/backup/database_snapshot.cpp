#include "server/backup/database_snapshot.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "platform/held_temp_file.h"
#include "server/backup/backup_leftovers.h"

bool snapshotDatabase(dbDatabase& db, const std::string& targetFile) {
  // SQLite cannot copy from a connection that is writing.
  if (!db.isOpen() || db.inWriteTransaction()) return false;
  sqlite3* source = db.connection();
  sqlite3* target = nullptr;
  bool copied = false;
  if (sqlite3_open_v2(targetFile.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
      SQLITE_OK) {
    // No journal beside the copy: a scratch file needs no rollback, and a
    // side file named after it would look abandoned to another server's
    // start cleaning the temporary folder, which would remove it mid-copy.
    sqlite3_exec(target, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    // One step copies every page inside one read transaction: one
    // consistent state, whatever other connections commit meanwhile.
    copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
  }
  sqlite3_close(target);
  return copied;
}

bool backupDatabase(TBackupFile& backup, dbDatabase& db, const std::string& archiveName) {
  // Held while it exists, so that a server starting beside this one leaves it
  // alone, and removed by the next start if this process is killed.
  const auto snapshot = HeldTempFile::create(systemTempFolder(), backupTemp::kSnapshotPrefix);
  if (!snapshot || !snapshotDatabase(db, snapshot->path())) {
    backup.MessageError(beCannotReadFile);
    return false;
  }
  const std::string databaseFile = std::filesystem::absolute(db.getFileName()).lexically_normal().string();
  return backup.BackupSources({{databaseFile, snapshot->path()}}, archiveName);
}
