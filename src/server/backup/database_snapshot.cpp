#include "server/backup/database_snapshot.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "platform/files.h"

bool snapshotDatabase(dbDatabase& db, const std::string& targetFile) {
  // SQLite cannot copy from a connection that is writing.
  if (!db.isOpen() || db.inWriteTransaction()) return false;
  sqlite3* source = db.connection();
  sqlite3* target = nullptr;
  bool copied = false;
  if (sqlite3_open_v2(targetFile.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
      SQLITE_OK) {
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
  const auto snapshot = createTempFile(systemTempFolder(), "kestrelon-snapshot-");
  if (!snapshot || !snapshotDatabase(db, *snapshot)) {
    if (snapshot) std::remove(snapshot->c_str());
    backup.MessageError(beCannotReadFile);
    return false;
  }
  const std::string databaseFile = std::filesystem::absolute(db.getFileName()).lexically_normal().string();
  const bool done = backup.BackupSources({{databaseFile, *snapshot}}, archiveName);
  std::remove(snapshot->c_str());
  return done;
}
