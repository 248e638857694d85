#pragma once
// The server's backups as the backup window makes them.
#include "server/ui/server_backups.h"

class tolvarDatabase;

class WindowBackups : public ServerBackups {
 public:
  explicit WindowBackups(tolvarDatabase& database) : database_(database) {}
  void dailyBackup(QWidget* owner) override;
  void backupOnExit(QWidget* owner) override;
  // A restore ends the program at once, as the backup window decides.
  void showBackupWindow(QWidget* owner, const std::function<void()>& stopServer) override;

 private:
  tolvarDatabase& database_;
};
