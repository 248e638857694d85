#pragma once
// The one-row table of backup settings and the rotating archive slot counter.
// Never travels on the wire.
#include <cstdint>
#include <string>

#include "db/datetime.h"
#include "db/descriptor.h"

struct BackupRecord {
  static constexpr const char* dbTableName = "BackupRecord";
  static const dbTableDescriptor& dbDescriptor();

  dbDateTime lastBackupDate;  // day of the newest daily backup; its time of day is the backup-time setting
  bool everytime = false;     // back up on exit
  bool everyday = false;      // back up daily
  int8_t lastBackup = 0;      // next slot, 0 .. totalBackup - 1
  int8_t totalBackup = 0;     // slots kept
  std::string path;           // backup location 1
  std::string path2;          // backup location 2
  bool backupPath = false;    // use location 1
  bool backupPath2 = false;   // use location 2
  bool everyhour = false;
  int8_t hour = 0;
  bool isEveryTime = false;   // the newest slot holds an on-exit archive
};
