/*
 * Commits the calling thread's open work and stamps the file before snapshotting, so the archive
 * holds that work and carries the backup's time.
 */
#include "server/backup/live_database_backup.h"

#include "server/backup/backup_file.h"
#include "server/backup/database_snapshot.h"
#include "server/database/tolvar_database.h"

bool writeLiveDatabaseArchive(TBackupFile& backup, tolvarDatabase& db, const std::string& archivePath) {
  db.commit();
  db.touchFile();
  return backupDatabase(backup, db, archivePath);
}
