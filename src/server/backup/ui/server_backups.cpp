#include "server/backup/ui/server_backups.h"

#include <iostream>

#include "server/backup/ui/backup_form.h"
#include "shared/ui/modal_seam.h"

void WindowBackups::dailyBackup(QWidget* owner) {
  try {
    TBackupForm(owner, database_).dailyBackup();
  } catch (const std::exception& e) {
    std::cerr << "daily backup: " << e.what() << std::endl;
  }
}

void WindowBackups::backupOnExit(QWidget* owner) {
  try {
    TBackupForm(owner, database_).backupOnExit();
  } catch (const std::exception& e) {
    std::cerr << "backup on exit: " << e.what() << std::endl;
  }
}

void WindowBackups::showBackupWindow(QWidget* owner, const std::function<void()>& stopServer) {
  try {
    BackupFormHooks hooks;
    hooks.stopServer = stopServer;
    TBackupForm form(owner, database_, hooks);
    execModal(form);
  } catch (const std::exception& e) {
    std::cerr << "backup window: " << e.what() << std::endl;
  }
}
