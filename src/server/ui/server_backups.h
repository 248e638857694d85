#pragma once
// What the server window asks of the backups: the daily backup (at start-up
// and every night), the backup on exit, and the backup window. The window
// knows only this interface; the program gives it the backups to use. This
// default does nothing, for a server run without backups.
#include <functional>

class QWidget;

class ServerBackups {
 public:
  virtual ~ServerBackups() = default;
  // Writes the daily archive when one is due; runs on the window's thread.
  virtual void dailyBackup(QWidget* /*owner*/) {}
  // Writes the on-exit archive when the settings ask for one.
  virtual void backupOnExit(QWidget* /*owner*/) {}
  // Shows the backup window modally; a restore stops the server first.
  virtual void showBackupWindow(QWidget* /*owner*/, const std::function<void()>& /*stopServer*/) {}
};
