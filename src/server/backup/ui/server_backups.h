#pragma once
// The one interface between the server window and the backups: the daily
// backup (at start-up and every night), the backup on exit, and the backup
// window. The window knows only ServerBackups, whose default does nothing
// (a server run without backups); the program gives it WindowBackups.
#include <functional>

class QWidget;
class tolvarDatabase;

class ServerBackups {
 public:
  virtual ~ServerBackups() = default;
  // Removes what backups and restores of a killed run left behind.
  virtual void removeLeftovers() {}
  // Writes the daily archive when one is due; runs on the window's thread.
  virtual void dailyBackup(QWidget* /*owner*/) {}
  // Writes the on-exit archive when the settings ask for one.
  virtual void backupOnExit(QWidget* /*owner*/) {}
  // Shows the backup window modally; a restore stops the server first.
  virtual void showBackupWindow(QWidget* /*owner*/, const std::function<void()>& /*stopServer*/) {}
};

// The backups the backup window makes. Each call creates the window for that
// one use and frees it afterwards; a failure is reported on standard error,
// never thrown. Runs on the window thread, which is attached to the open
// database; a transaction the caller has open is committed first.
class WindowBackups : public ServerBackups {
 public:
  explicit WindowBackups(tolvarDatabase& database) : database_(database) {}
  void removeLeftovers() override;
  void dailyBackup(QWidget* owner) override;
  void backupOnExit(QWidget* owner) override;
  // A restore ends the program at once, as the backup window decides.
  void showBackupWindow(QWidget* owner, const std::function<void()>& stopServer) override;

 private:
  tolvarDatabase& database_;
};
