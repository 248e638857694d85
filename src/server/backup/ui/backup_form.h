#pragma once
// The backup window: edits the backup settings, backs the database up by
// hand into any archive, restores it from an archive, and carries the two
// automatic backups the server window runs (daily, and on exit).
#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/backup/backup_file.h"
#include "server/backup/backup_settings_store.h"

class QAction;
class QCheckBox;
class QFileDialog;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;
class tolvarDatabase;

// What the backup window needs from the program around it for a restore.
struct BackupFormHooks {
  // Stops the connection server, so no worker uses the database once the
  // restore has closed it. Empty when no server runs.
  std::function<void()> stopServer;
  // Ends the program at once with exit code 0, with no backup on exit and
  // no other shut-down work. Empty: the process ends.
  std::function<void()> endProgram;
};

class TBackupForm : public QDialog {
  Q_OBJECT

 public:
  // Loads the settings row into the controls (creating it with its first
  // values when the table is empty). The calling thread must be attached to
  // the database, which must be open.
  explicit TBackupForm(QWidget* owner, tolvarDatabase& db, BackupFormHooks hooks = {});
  ~TBackupForm() override;

  // The automatic backups; both show the window while they write.
  void dailyBackup();
  void backupOnExit();

  QGroupBox* GroupBox4;
  QCheckBox* everytime;
  QCheckBox* everyday;
  QLabel* Label24;
  QLineEdit* remainEdit;
  QSpinBox* totalBackup;
  QCheckBox* backupPath;
  QLineEdit* path;
  QPushButton* pathButton;
  QCheckBox* backupPath2;
  QLineEdit* path2;
  QPushButton* path2Button;
  QWidget* timePanel;
  QLabel* Label2;
  QLineEdit* backupTime;
  QWidget* hourPanel;
  QCheckBox* everyhour;
  QLabel* Label3;
  QLineEdit* hour;
  QLabel* Label1;
  QPushButton* backup;
  QPushButton* restore;
  QPushButton* helpButton;
  QAction* helpAction;
  QPushButton* NoButton;
  QAction* NoAction;
  QProgressBar* ProgressBar1;
  QLabel* autoBackupPanel;
  QFileDialog* SaveDialog1;
  QFileDialog* OpenDialog1;
  TBackupFile BackupFile1;

  void backupClick();
  void restoreClick();
  void pathButtonClick();
  void path2ButtonClick();
  void helpActionExecute();
  // Checks and stores the settings; false (window stays open) on a problem.
  bool FormClose();

 public slots:
  // Esc and the close box close the window through the settings check.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The arrow keys in the read-only number box step its up-down.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter presses the button that has the focus; in the boxes it does nothing.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildControls();
  void buildAutomaticBackupGroup();
  void buildHiddenTimePanels();
  void buildRunButtons();
  void buildCloseButtons();
  void buildBusyPanelAndFileDialogs();
  void loadSettings();
  void BackupFile1Progress(TPercentage percent);
  void BackupFile1NeedDisk(std::uint16_t diskId, bool& goOn);
  void runAutomaticBackup(const ClaimedSlot& claimed, bool onExit);
  bool backupInto(const std::string& archive);
  // Nothing when the archive gave no sound database (the live one is then
  // untouched and still open); otherwise whether the database file was
  // replaced (it is closed either way).
  std::optional<bool> replaceDatabaseFrom(const std::string& archive);
  void reportBackupErrors();
  void chooseFolder(QLineEdit* edit);
  std::int32_t volumeSizeFor(const std::string& archive) const;
  std::string workingFolder() const;

  tolvarDatabase& db_;
  BackupFormHooks hooks_;
  // The archive being written, for the next-volume prompt.
  std::string archiveBeingWritten_;
  // Errors the archive component reported during a run, shown once the run
  // is over and no lock is held.
  std::vector<std::string> backupErrors_;
};
