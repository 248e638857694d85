/*
 * Passes each backup request on to the free backup functions of the same name, adding the database
 * reference this object holds.
 */
#include "server/ui/window_backups.h"

#include "server/backup/ui/backup_form.h"
#include "server/backup/ui/server_backups.h"

// The :: prefix reaches the free function, not this member.
void WindowBackups::dailyBackup(QWidget* owner) { ::dailyBackup(owner, database_); }

void WindowBackups::backupOnExit(QWidget* owner) { ::backupOnExit(owner, database_); }

void WindowBackups::showBackupWindow(QWidget* owner, const std::function<void()>& stopServer) {
  BackupFormHooks hooks;
  hooks.stopServer = stopServer;
  ::showBackupWindow(owner, database_, hooks);
}
