/*
 * Runs the server's backup window: it builds its controls in code, loads and saves the
 * automatic-backup settings, and runs three kinds of work on the live database. Automatic backups,
 * daily and on exit, claim a slot and write archives. A manual backup writes one archive chosen in
 * a save dialog. A restore first stages the chosen archive, then stops the server, closes the
 * database, replaces its file and ends the program. Each run first takes a BackupRunGuard and
 * gives up when it does not own it, while BackupFile1's callbacks feed the progress bar, the
 * volume prompt and backupErrors_.
 */
#include "server/backup/ui/backup_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/files.h"
#include "server/backup/automatic_backup.h"
#include "server/backup/backup_rotation.h"
#include "server/backup/backup_run_guard.h"
#include "server/backup/backup_settings_check.h"
#include "server/backup/live_database_backup.h"
#include "server/backup/staged_restore.h"
#include "server/backup/ui/archive_file_list.h"
#include "server/backup/ui/backup_messages.h"
#include "server/backup/ui/names_only_icons.h"
#include "server/database/tolvar_database.h"
#include "shared/format/blank_trim.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/folder_select_form.h"
#include "shared/ui/long_task_drawing.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/ui/yes_no_form.h"

namespace {

// The largest value an int32 MaxSize can hold; volumeSizeFor never returns more.
constexpr std::int32_t largestVolume = 2147483647;
// Bytes left free on the archive's disk below the size of each volume.
constexpr std::int64_t volumeHeadroom = 1024;

// Qt's file-name encoding is used in both directions, so a name taken from a dialog reaches the
// file system as the platform's bytes.
QString fromFileName(const std::string& name) { return QFile::decodeName(name.c_str()); }
std::string toFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }

// The busy cursor for as long as the object lives.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

QFileDialog* archiveDialog(QWidget* owner, QFileDialog::AcceptMode mode, const QString& databaseName) {
  auto* dialog = new QFileDialog(owner);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  judgeFilesByNameOnly(*dialog);  // before it lists the working folder
  listArchivesWholeWithAgencyTimes(*dialog);
  // Replacing an existing archive is asked by the window itself.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setAcceptMode(mode);
  dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setNameFilter(backupMessage::archiveType + QStringLiteral(" (*.tbk)"));
  dialog->setDefaultSuffix(QStringLiteral("tbk"));
  // Both dialogs start with the database's name as the suggested file name.
  dialog->selectFile(databaseName);
  return dialog;
}

// Selected, so the folder typed next replaces the refused one.
void focusToRetype(QLineEdit* edit) {
  edit->setFocus();
  edit->selectAll();
}

// The steps the arrow keys give the number of archives kept; 0 for other keys.
int slotSteps(int key) {
  switch (key) {
    case Qt::Key_Up:
      return 1;
    case Qt::Key_Down:
      return -1;
    case Qt::Key_PageUp:
      // PageUp and PageDown move by ten; stepBy keeps the value within the spin box's range of 1
      // to mostBackupSlots.
      return 10;
    case Qt::Key_PageDown:
      return -10;
    default:
      return 0;
  }
}

QCheckBox* checkBox(const QString& text, QWidget* parent, int x, int y, int width) {
  auto* box = new QCheckBox(text, parent);
  box->setGeometry(x, y, width, 24);
  return box;
}

QLineEdit* lineEdit(QWidget* parent, int x, int y, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(x, y, width, 24);
  return edit;
}

}  // namespace

// loadSettings runs last because it fills the controls that buildControls makes. It overwrites the
// defaults set there, such as daily backups being checked and seven archives being kept.
TBackupForm::TBackupForm(QWidget* owner, tolvarDatabase& db, BackupFormHooks hooks)
    : QDialog(owner), db_(db), hooks_(std::move(hooks)) {
  buildControls();
  BackupFile1.BackupTitle = "Backup Tolvar";
  BackupFile1.setBackupMode(bmAll);
  BackupFile1.CompressionLevel = clFastest;
  BackupFile1.RestoreMode = rmAll;
  // backupInto replaces this value before each manual backup.
  BackupFile1.MaxSize = 0;
  BackupFile1.SetArchiveFlag = true;
  BackupFile1.RestoreFullPath = false;
  BackupFile1.SaveFileID = false;
  BackupFile1.OnProgress = [this](TBackupFile&, const std::string&, TPercentage percent, bool&) {
    BackupFile1Progress(percent);
  };
  BackupFile1.OnNeedDisk = [this](TBackupFile&, std::uint16_t diskId, bool& goOn) { BackupFile1NeedDisk(diskId, goOn); };
  // Errors are only collected during a run; reportBackupErrors shows them once the run is over.
  BackupFile1.OnError = [this](TBackupFile&, int, const std::string& text) { backupErrors_.push_back(text); };
  loadSettings();
}

TBackupForm::~TBackupForm() = default;

void TBackupForm::buildControls() {
  setWindowTitle(QStringLiteral("備份"));
  setFixedSize(540, 350);
  setFont(formFont(14, false));
  buildAutomaticBackupGroup();
  buildHiddenTimePanels();
  buildRunButtons();
  buildCloseButtons();
  buildBusyPanelAndFileDialogs();
}

// When, how many and where the automatic backups are kept.
void TBackupForm::buildAutomaticBackupGroup() {
  GroupBox4 = new QGroupBox(QStringLiteral("自動備份"), this);
  GroupBox4->setGeometry(10, 8, 520, 136);
  everytime = checkBox(QStringLiteral("每次離開"), GroupBox4, 16, 26, 100);
  everyday = checkBox(QStringLiteral("每日"), GroupBox4, 126, 26, 80);
  everyday->setChecked(true);
  Label24 = plainLabel(QStringLiteral("保留數目:"), GroupBox4);
  Label24->setGeometry(250, 26, 80, 24);
  remainEdit = lineEdit(GroupBox4, 330, 26, 50);
  // The box is read-only, so its number changes only through the spin box's arrows or through the
  // keys handled in eventFilter.
  remainEdit->setReadOnly(true);
  // The box shows the arrows' number; the arrow keys in it move the number too.
  remainEdit->installEventFilter(this);
  totalBackup = new QSpinBox(GroupBox4);
  totalBackup->setGeometry(380, 26, 18, 24);
  totalBackup->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  totalBackup->setRange(1, mostBackupSlots);
  // valueChanged fires only when the value actually changes, so the text is also set directly
  // after setValue.
  connect(totalBackup, &QSpinBox::valueChanged, this, [this](int value) { remainEdit->setText(QString::number(value)); });
  totalBackup->setValue(7);
  remainEdit->setText(QString::number(totalBackup->value()));

  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  backupPath = checkBox(QStringLiteral("備份位置一:"), GroupBox4, 16, 62, 110);
  path = lineEdit(GroupBox4, 128, 62, 340);
  pathButton = new QPushButton(folderIcon, QString(), GroupBox4);
  pathButton->setGeometry(474, 60, 32, 28);
  pathButton->setToolTip(QStringLiteral("設定Excel檔"));
  connect(pathButton, &QPushButton::clicked, this, &TBackupForm::pathButtonClick);
  backupPath2 = checkBox(QStringLiteral("備份位置二:"), GroupBox4, 16, 98, 110);
  path2 = lineEdit(GroupBox4, 128, 98, 340);
  path2Button = new QPushButton(folderIcon, QString(), GroupBox4);
  path2Button->setGeometry(474, 96, 32, 28);
  path2Button->setToolTip(QStringLiteral("設定Excel檔"));
  connect(path2Button, &QPushButton::clicked, this, &TBackupForm::path2ButtonClick);
}

void TBackupForm::buildHiddenTimePanels() {
  // Kept and checked, but no backup runs by them: hidden from the operator.
  timePanel = new QWidget(GroupBox4);
  timePanel->setGeometry(16, 100, 200, 30);
  Label2 = plainLabel(QStringLiteral("備份時間:"), timePanel);
  Label2->setGeometry(0, 3, 80, 24);
  // Holds the time of day of the last backup, taken from the stored record; FormClose saves its
  // text back as backupTime.
  backupTime = lineEdit(timePanel, 84, 3, 60);
  backupTime->setText(QStringLiteral("00:00"));
  timePanel->hide();
  hourPanel = new QWidget(GroupBox4);
  hourPanel->setGeometry(250, 100, 250, 30);
  everyhour = checkBox(QStringLiteral("定時"), hourPanel, 0, 3, 70);
  Label3 = plainLabel(QStringLiteral("每小時:"), hourPanel);
  Label3->setGeometry(74, 3, 70, 24);
  hour = lineEdit(hourPanel, 146, 3, 50);
  hour->setText(QStringLiteral("1"));
  hourPanel->hide();
}

// The note on the two places, the manual backup and restore, and the progress.
void TBackupForm::buildRunButtons() {
  Label1 = plainLabel(QStringLiteral("如果選擇兩個備份位置, 自動備份會建立兩份備份檔在兩個位置. "
                                     "如果兩個都不選擇, 自動備份會在資料庫位置建立一份備份."),
                      this);
  Label1->setWordWrap(true);
  Label1->setGeometry(14, 150, 512, 48);

  backup = new QPushButton(QStringLiteral("執行備份"), this);
  backup->setFont(buttonFont());
  backup->setGeometry(10, 206, 170, 36);
  connect(backup, &QPushButton::clicked, this, &TBackupForm::backupClick);
  restore = new QPushButton(QStringLiteral("執行修復 (會取代現有資料庫)"), this);
  restore->setFont(buttonFont());
  restore->setStyleSheet(QStringLiteral("color: red;"));
  restore->setGeometry(190, 206, 340, 36);
  connect(restore, &QPushButton::clicked, this, &TBackupForm::restoreClick);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(10, 254, 520, 20);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->hide();
}

void TBackupForm::buildCloseButtons() {
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  connect(helpAction, &QAction::triggered, this, &TBackupForm::helpActionExecute);
  NoAction = dialogAction(*this, QStringLiteral("關閉 Esc"), Qt::Key_Escape);
  connect(NoAction, &QAction::triggered, this, &QDialog::close);
  helpButton = actionButton(helpAction, this);
  helpButton->setGeometry(270, 298, 120, 36);
  NoButton = actionButton(NoAction, this);
  NoButton->setGeometry(410, 298, 120, 36);
  // No button presses itself on Enter; keyPressEvent offers the key to pressFocusedButton first.
  for (QPushButton* button : {backup, restore, helpButton, NoButton, pathButton, path2Button})
    button->setAutoDefault(false);
}

// The panel that covers the window while a backup runs, and the file dialogs.
void TBackupForm::buildBusyPanelAndFileDialogs() {
  autoBackupPanel = plainLabel(QStringLiteral("資料庫備份中，請稍後.... "), this);
  // setFixedSize has already run in buildControls, so width() and height() are final and the panel
  // covers the whole window.
  autoBackupPanel->setGeometry(0, 0, width(), height());
  autoBackupPanel->setAlignment(Qt::AlignCenter);
  autoBackupPanel->setFont(formFont(20, true));
  autoBackupPanel->setAutoFillBackground(true);
  autoBackupPanel->hide();

  const QString databaseName = fromFileName(db_.databaseName());
  SaveDialog1 = archiveDialog(this, QFileDialog::AcceptSave, databaseName);
  SaveDialog1->setWindowTitle(QStringLiteral("請輸入備份檔案"));
  OpenDialog1 = archiveDialog(this, QFileDialog::AcceptOpen, databaseName);
}

void TBackupForm::loadSettings() {
  const BackupRecord settings = loadBackupSettings(db_, std::time(nullptr), workingFolder());
  everytime->setChecked(settings.everytime);
  everyday->setChecked(settings.everyday);
  everyhour->setChecked(settings.everyhour);
  hour->setText(QString::number(settings.hour));
  // setValue clamps the stored count to the spin box's range, and valueChanged updates the box
  // shown beside it.
  totalBackup->setValue(slotCount(settings));
  path->setText(fromFileName(settings.path));
  path2->setText(fromFileName(settings.path2));
  backupTime->setText(QString::fromStdString(formatTimeOfDay(settings.lastBackupDate)));
  backupPath->setChecked(settings.backupPath);
  backupPath2->setChecked(settings.backupPath2);
}

std::string TBackupForm::workingFolder() const { return db_.rootPath(); }

bool TBackupForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == remainEdit && event->type() == QEvent::KeyPress) {
    // Only the four keys that slotSteps knows are consumed; any other key gets the default
    // handling.
    if (const int steps = slotSteps(static_cast<QKeyEvent*>(event)->key())) {
      totalBackup->stepBy(steps);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TBackupForm::keyPressEvent(QKeyEvent* event) {
  if (pressFocusedButton(*this, event)) return;
  QDialog::keyPressEvent(event);
}

// ---- automatic backups ----

void TBackupForm::dailyBackup() {
  // The guard is held until the function returns; another run that checks it meanwhile gives up.
  BackupRunGuard run;
  if (!run.owns()) return;  // the next day's backup catches up
  try {
    // The slot is claimed first, and nothing is written when no slot comes back.
    if (const auto claimed = claimDailySlot(db_, std::time(nullptr), workingFolder()))
      runAutomaticBackup(*claimed, false);
  } catch (const std::exception& e) {
    std::cerr << "daily backup: " << e.what() << std::endl;
  }
}

void TBackupForm::backupOnExit() {
  BackupRunGuard run;
  if (!run.owns()) return;
  try {
    if (const auto claimed = claimOnExitSlot(db_, std::time(nullptr), workingFolder()))
      runAutomaticBackup(*claimed, true);
  } catch (const std::exception& e) {
    std::cerr << "backup on exit: " << e.what() << std::endl;
  }
}

void TBackupForm::runAutomaticBackup(const ClaimedSlot& claimed, bool onExit) {
  // The covering panel is drawn before the write starts, so it is visible while the work runs.
  autoBackupPanel->show();
  autoBackupPanel->raise();
  showDrawnBeforeLongTask(*this);
  backupErrors_.clear();
  ProgressBar1->show();
  const std::vector<std::string> failed =
      writeAutomaticArchives(BackupFile1, db_, claimed, onExit,
                             [this](const std::string& archive) { archiveBeingWritten_ = archive; });
  ProgressBar1->hide();
  // No lock is held any more: the messages may wait for the operator.
  reportBackupErrors();
  // One message is shown for each archive that failed; for example, two when both places fail.
  for (std::size_t i = 0; i < failed.size(); ++i) showInfo(backupMessage::backupFailed, this);
  autoBackupPanel->hide();
}

void TBackupForm::reportBackupErrors() {
  // std::exchange empties the list before the messages are shown, so a later run never repeats
  // them.
  for (const std::string& text : std::exchange(backupErrors_, {})) showInfo(QString::fromStdString(text), this);
}

// ---- manual backup ----

void TBackupForm::backupClick() {
  // The dialog starts in place one when its box is checked, and otherwise in place two, even when
  // that box is unchecked.
  const QString folder = (backupPath->isChecked() ? path : path2)->text().trimmed();
  if (!folder.isEmpty()) SaveDialog1->setDirectory(folder);
  if (execModal(*SaveDialog1) != QDialog::Accepted) return;
  const QString chosen = SaveDialog1->selectedFiles().value(0);
  if (chosen.isEmpty()) return;
  // The file is not deleted here: the new archive takes its place only once
  // it is complete, so a failed backup keeps the old one.
  if (QFileInfo::exists(chosen) && !confirmYesNo(backupMessage::askReplace(chosen), this)) return;
  bool done = false;
  {
    // The busy cursor lasts only for this block and is gone before the messages are shown.
    BusyCursor busy;
    done = backupInto(toFileName(chosen));
  }
  reportBackupErrors();
  showInfo(done ? backupMessage::backupDone : backupMessage::backupFailed, this);
}

bool TBackupForm::backupInto(const std::string& archive) {
  BackupRunGuard run;
  // If another run holds the guard, the backup simply fails, with no error text.
  if (!run.owns()) return false;
  backupErrors_.clear();
  // The first volume is as large as the free space on the target disk allows; the disk prompt
  // sizes each later volume.
  BackupFile1.MaxSize = volumeSizeFor(archive);
  archiveBeingWritten_ = archive;
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  redrawWindowsBeforeLongTask();
  bool done = false;
  try {
    done = writeLiveDatabaseArchive(BackupFile1, db_, archive);
  } catch (const std::exception& e) {
    backupErrors_.push_back(e.what());
  }
  ProgressBar1->hide();
  return done;
}

// The free space of the archive's file system, less a margin, as the size
// of one volume: an archive larger than the disk asks for the next one.
std::int32_t TBackupForm::volumeSizeFor(const std::string& archive) const {
  const std::string folder = std::filesystem::path(archive).parent_path().string();
  // An archive name with no folder is measured in the current folder.
  const auto free = freeBytes(folder.empty() ? "." : folder);
  if (!free) return largestVolume;
  // For example, 500 MB free gives 500 MB less 1024 bytes. Ten GB free is first capped at
  // largestVolume and then reduced by 1024. A disk with 100 bytes free gives 1, the smallest size
  // allowed. Free space that cannot be read gives largestVolume with no headroom taken off.
  const std::int64_t usable = static_cast<std::int64_t>(std::min<std::uint64_t>(*free, largestVolume)) - volumeHeadroom;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(usable, 1, largestVolume));
}

void TBackupForm::BackupFile1NeedDisk(std::uint16_t diskId, bool& goOn) {
  TYesNoForm prompt(this);
  prompt.msg->setText(backupMessage::insertDisk(diskId));
  prompt.NoButton->setText(QStringLiteral("取消"));
  prompt.YesButton->setText(QStringLiteral("確定"));
  // goOn carries the operator's answer back to BackupFile1.
  goOn = execModal(prompt) == ModalResult::ok;
  // The volume file of that name is replaced once the archive is complete.
  if (goOn) BackupFile1.MaxSize = volumeSizeFor(archiveBeingWritten_);
  redrawWindowsBeforeLongTask();
}

void TBackupForm::BackupFile1Progress(TPercentage percent) {
  ProgressBar1->setValue(percent);
  // repaint draws at once, where update would wait for the event loop.
  ProgressBar1->repaint();
}

// ---- restore ----

void TBackupForm::restoreClick() {
  QString folder = (backupPath->isChecked() ? path : path2)->text().trimmed();
  // With no place filled in, the dialog opens in the database's root folder.
  if (folder.isEmpty()) folder = fromFileName(workingFolder());
  OpenDialog1->setDirectory(folder);
  if (execModal(*OpenDialog1) != QDialog::Accepted) return;
  const QString chosen = OpenDialog1->selectedFiles().value(0);
  // A name typed into the dialog may not exist, so the chosen path is checked again here.
  if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) {
    showInfo(backupMessage::fileMissing, this);
    return;
  }
  if (!confirmWarning(backupMessage::askRestore, this)) return;

  // nullopt means the live database was never touched, so the program keeps running. A value means
  // the database was closed, so the program ends whether the replace worked or not.
  const std::optional<bool> replaced = replaceDatabaseFrom(toFileName(chosen));
  if (!replaced) {
    showInfo(backupMessage::restoreFailed, this);
    return;
  }
  showInfo(*replaced ? backupMessage::restoreDoneRestart : backupMessage::restoreFailedRestart, this);
  if (hooks_.endProgram) {
    hooks_.endProgram();
    return;
  }
  // With no endProgram hook, the C streams are flushed and the process exits at once, without
  // running destructors.
  std::fflush(nullptr);
  std::_Exit(0);
}

std::optional<bool> TBackupForm::replaceDatabaseFrom(const std::string& archive) {
  BackupRunGuard run;
  // A restore blocked by another run is reported like any other failed restore.
  if (!run.owns()) return std::nullopt;
  BusyCursor busy;
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  redrawWindowsBeforeLongTask();
  // The live database stays open and untouched until the archive has given
  // a sound copy.
  StagedRestore staged(archive, db_.getFileName());
  ProgressBar1->hide();
  if (!staged.sound()) {
    // The reason goes to standard error; the operator sees only the general failure message.
    std::cerr << "restore from " << archive << ": " << staged.problem() << std::endl;
    return std::nullopt;
  }
  // The server is stopped before the database is closed, so nothing writes to the database while
  // its file is replaced.
  if (hooks_.stopServer) hooks_.stopServer();
  db_.close();
  // On false the live file is as it was, but the database stays closed.
  const bool replaced = staged.replaceLiveDatabase();
  if (!replaced) std::cerr << "restore: " << staged.problem() << std::endl;
  return replaced;
}

// ---- settings ----

void TBackupForm::reject() { close(); }

void TBackupForm::closeEvent(QCloseEvent* event) {
  // Esc and the window's close button both end up here, because reject calls close. The window
  // stays open while the settings are refused or cannot be saved.
  if (!FormClose()) {
    event->ignore();
    return;
  }
  event->accept();
  // Once the settings are saved, done ends the modal run with cancel.
  done(ModalResult::cancel);
}

bool TBackupForm::FormClose() {
  TypedBackupSettings typed;
  typed.everytime = everytime->isChecked();
  typed.everyhour = everyhour->isChecked();
  typed.backupPath = backupPath->isChecked();
  typed.backupPath2 = backupPath2->isChecked();
  // Folders are checked and saved without surrounding blanks.
  typed.path = trimBlanks(toFileName(path->text()), Blanks::whitespace);
  typed.path2 = trimBlanks(toFileName(path2->text()), Blanks::whitespace);
  typed.totalBackup = totalBackup->value();
  // The hour is checked as raw text, and is only converted with toInt after it passes the check.
  typed.hour = hour->text().toStdString();
  using P = BackupSettingsProblem;
  // Each refusal names one problem and keeps the window open; only the two missing-folder cases
  // move the focus back to the field to retype.
  switch (checkBackupSettings(typed)) {
    case P::none:
      break;
    case P::missingFolder1:
      showInfo(backupMessage::folderMissing(path->text()), this);
      focusToRetype(path);
      return false;
    case P::missingFolder2:
      showInfo(backupMessage::folderMissing(path2->text()), this);
      focusToRetype(path2);
      return false;
    case P::sameFolders:
      showInfo(backupMessage::sameFolders, this);
      return false;
    case P::tooManySlots:
      showInfo(backupMessage::tooManySlots, this);
      return false;
    case P::hourTooLarge:
      showInfo(backupMessage::hourTooLarge, this);
      return false;
    case P::hourlyWithoutExit:
      showInfo(backupMessage::hourlyWithoutExit, this);
      return false;
    case P::hourNotPositive:
      showInfo(backupMessage::hourNotPositive, this);
      return false;
  }
  EditedBackupSettings edited;
  edited.everytime = typed.everytime;
  edited.everyday = everyday->isChecked();
  edited.everyhour = typed.everyhour;
  edited.totalBackup = typed.totalBackup;
  edited.hour = hour->text().trimmed().toInt();
  edited.path = typed.path;
  edited.path2 = typed.path2;
  edited.backupPath = typed.backupPath;
  edited.backupPath2 = typed.backupPath2;
  edited.backupTime = backupTime->text().toStdString();
  try {
    saveBackupSettings(db_, edited, std::time(nullptr), workingFolder());
  } catch (const std::exception& e) {
    std::cerr << "backup settings: " << e.what() << std::endl;
    // A failed save keeps the window open, so closing can be tried again.
    return false;
  }
  return true;
}

void TBackupForm::chooseFolder(QLineEdit* edit) {
  TFolderSelectForm chooser(this);
  // The chooser opens at the folder already typed in, when there is one.
  if (!edit->text().trimmed().isEmpty()) chooser.setDirectory(edit->text().trimmed());
  // The field changes only when the chooser is confirmed.
  if (execModal(chooser) == ModalResult::ok) edit->setText(chooser.folder->text());
}

void TBackupForm::pathButtonClick() { chooseFolder(path); }
void TBackupForm::path2ButtonClick() { chooseFolder(path2); }

void TBackupForm::helpActionExecute() {
  const QDir root(fromFileName(workingFolder()));
  // Every one of these pages that exists is opened, so the operator may get several help pages at
  // once.
  for (const char* page : {"help/BackupForm.htm", "help/install.htm", "server_help/backup.htm"}) {
    const QString file = root.filePath(QString::fromLatin1(page));
    if (QFileInfo::exists(file)) QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  }
}
