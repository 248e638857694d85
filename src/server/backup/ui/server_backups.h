#pragma once
// What the server window asks of the backup window. Each call creates the
// window for that one use and frees it afterwards. Run on the window thread,
// which is attached to the open database; a transaction the caller has open
// is committed first.
class QWidget;
class tolvarDatabase;
struct BackupFormHooks;

// At start-up and from the nightly timer: the daily archive, when one is due.
void dailyBackup(QWidget* owner, tolvarDatabase& db);
// When the server window closes: the on-exit archive, when backups on exit are on.
void backupOnExit(QWidget* owner, tolvarDatabase& db);
// The database action: the window shown modally for settings, manual
// backups and restores. A restore ends the program through the hooks.
void showBackupWindow(QWidget* owner, tolvarDatabase& db, const BackupFormHooks& hooks);
