#pragma once
// The backup window's settings as typed, checked before they are stored.
#include <string>

// The first problem found, in the order the window reports them.
enum class BackupSettingsProblem {
  none,
  missingFolder1,    // location 1 ticked, its folder does not exist
  missingFolder2,    // the same for location 2
  sameFolders,       // both ticked with the same text
  tooManySlots,      // more than 127 slots
  hourTooLarge,      // hours above 127
  hourlyWithoutExit, // hourly backups need backups on exit
  hourNotPositive,   // hourly backups with 0 hours or less, or hours that are no number
};

struct TypedBackupSettings {
  bool everytime = false;
  bool everyhour = false;
  bool backupPath = false;
  bool backupPath2 = false;
  std::string path;
  std::string path2;
  int totalBackup = 1;
  std::string hour;  // the text of the hours edit
};

BackupSettingsProblem checkBackupSettings(const TypedBackupSettings& typed);
