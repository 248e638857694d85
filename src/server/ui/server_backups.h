#pragma once
// What the server window asks of the backups: the daily backup (at start-up
// and every night), the backup on exit, and the backup window. The window
// knows only this interface; the backups are given to it. This default does
// nothing, for a server run without backups.
class QWidget;

class ServerBackups {
 public:
  virtual ~ServerBackups() = default;
  // Writes the daily archive when one is due; runs on the window's thread.
  virtual void dailyBackup() {}
  // Writes the on-exit archive when the settings ask for one.
  virtual void backupOnExit() {}
  // Shows the backup window modally over the owner.
  virtual void showBackupWindow(QWidget* /*owner*/) {}
};
