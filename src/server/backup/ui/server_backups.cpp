#include "server/backup/ui/server_backups.h"

#include <iostream>

#include "server/backup/ui/backup_form.h"
#include "shared/ui/modal_seam.h"

void dailyBackup(QWidget* owner, tolvarDatabase& db) {
  try {
    TBackupForm(owner, db).dailyBackup();
  } catch (const std::exception& e) {
    std::cerr << "daily backup: " << e.what() << std::endl;
  }
}

void backupOnExit(QWidget* owner, tolvarDatabase& db) {
  try {
    TBackupForm(owner, db).backupOnExit();
  } catch (const std::exception& e) {
    std::cerr << "backup on exit: " << e.what() << std::endl;
  }
}

void showBackupWindow(QWidget* owner, tolvarDatabase& db, const BackupFormHooks& hooks) {
  try {
    TBackupForm form(owner, db, hooks);
    execModal(form);
  } catch (const std::exception& e) {
    std::cerr << "backup window: " << e.what() << std::endl;
  }
}
