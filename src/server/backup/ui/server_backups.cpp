/*
 * Each WindowBackups call builds a TBackupForm for that one use, and the form is destroyed when
 * the call returns. A std::exception that leaves the form is caught and written to standard error,
 * with a prefix naming the task.
 */
#include "server/backup/ui/server_backups.h"

#include <ctime>
#include <iostream>

#include "server/backup/backup_leftovers.h"
#include "server/backup/backup_rotation.h"
#include "server/backup/backup_settings_store.h"
#include "server/backup/ui/backup_form.h"
#include "server/database/tolvar_database.h"
#include "shared/ui/modal_seam.h"

void WindowBackups::removeLeftovers() {
  try {
    const std::string root = database_.rootPath();
    // The settings are read with the current time and the database root, so that the backup
    // folders they name can be searched along with the root itself.
    const BackupRecord settings = loadBackupSettings(database_, std::time(nullptr), root);
    // Each path the removal returns is written to standard error on its own line.
    for (const std::string& path : removeBackupLeftovers(root, database_.databaseName(), backupFolders(settings, root)))
      std::cerr << "start-up: removed what an interrupted backup or restore left: " << path << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "start-up: leftovers of backups: " << e.what() << std::endl;
  }
}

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
    // Only stopServer is set; endProgram stays empty, and by the hooks' rule the process then ends
    // after a restore.
    BackupFormHooks hooks;
    hooks.stopServer = stopServer;
    TBackupForm form(owner, database_, hooks);
    // This blocks until the window closes; the form is destroyed when the try block ends.
    execModal(form);
  } catch (const std::exception& e) {
    std::cerr << "backup window: " << e.what() << std::endl;
  }
}
