/*
 * Describes the BackupRecord table's columns to the database layer, naming each member in
 * declaration order, with no own oid, version or index.
 */
#include "shared/records/backup_record.h"

const dbTableDescriptor& BackupRecord::dbDescriptor() {
  // Built once on the first call by a function-local static, whose initialisation C++ makes
  // thread-safe, and the same descriptor is returned to every later call.
  static const dbTableDescriptor table = dbFieldList<BackupRecord>()
      .field("lastBackupDate", &BackupRecord::lastBackupDate)
      .field("everytime", &BackupRecord::everytime)
      .field("everyday", &BackupRecord::everyday)
      .field("lastBackup", &BackupRecord::lastBackup)
      .field("totalBackup", &BackupRecord::totalBackup)
      .field("path", &BackupRecord::path)
      .field("path2", &BackupRecord::path2)
      .field("backupPath", &BackupRecord::backupPath)
      .field("backupPath2", &BackupRecord::backupPath2)
      .field("everyhour", &BackupRecord::everyhour)
      .field("hour", &BackupRecord::hour)
      .field("isEveryTime", &BackupRecord::isEveryTime)
      .table();
  return table;
}
