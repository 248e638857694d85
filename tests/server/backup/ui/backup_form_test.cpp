// The backup window offscreen: its controls, settings checks, manual
// backup, restore, folder and help buttons, and the automatic backups.
#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QWindow>

#include <deque>
#include <map>
#include <filesystem>
#include <fstream>

#include "db/cursor.h"
#include "server/backup/backup_rotation.h"
#include "server/backup/backup_run_guard.h"
#include "server/backup/backup_settings_store.h"
#include "server/backup/database_archive.h"
#include "server/backup/ui/backup_form.h"
#include "server/backup/ui/server_backups.h"
#include "server/backup/server_database_fixture.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/folder_select_form.h"
#include "shared/ui/modal_seam.h"
#include "support/posix_locks.h"
#include "support/qt_app.h"

namespace fs = std::filesystem;

namespace {

// Opened help pages, caught instead of starting a browser.
class OpenedPages : public QObject {
  Q_OBJECT
 public:
  // Local file paths of the pages opened through the handler, in the order they were opened.
  QStringList pages;
 public slots:
  // The slot name must match the member name "open" given to setUrlHandler, which calls it with
  // the page's URL in place of a browser.
  void open(const QUrl& url) { pages.append(url.toLocalFile()); }
};

class BackupFormTest : public ServerDatabaseTest {
 protected:
  // The Qt application must exist before the base SetUp opens the database and any test builds a
  // window.
  void SetUp() override {
    ensureQtApp();
    ServerDatabaseTest::SetUp();
  }

  // Answers the dialogs in turn and keeps what each showed.
  struct Answer {
    // When act is set it answers the dialog and press is ignored; otherwise the button with this
    // caption is pressed.
    QString press;                    // a button caption, or empty
    std::function<int(QDialog&)> act; // or a free answer
  };
  // Replaces the queued answers and clears the record, so each block starts with its own count of
  // dialogs. Tests keep the result in a named local for the block whose dialogs it should answer.
  ScopedModalAnswerer answering(std::deque<Answer> answers) {
    answers_ = std::move(answers);
    shown_.clear();
    return ScopedModalAnswerer([this](const ModalShown& shown) {
      // Each dialog is recorded as "kind: text", the form that info() and the startsWith and
      // endsWith checks expect.
      shown_.push_back(shown.kind + ": " + shown.text);
      // Screenshots are numbered by arrival, so the second dialog of a block is saved as dialog-2.
      screenshot(shown.dialog, ("dialog-" + std::to_string(shown_.size())).c_str());
      // Once the queue runs out, every further dialog gets 2. The tests with an empty queue, named
      // cancelled and none, rely on this to dismiss every dialog they open.
      if (answers_.empty()) return 2;
      Answer answer = answers_.front();
      answers_.pop_front();
      return answer.act ? answer.act(shown.dialog) : pressButton(shown, answer.press);
    });
  }
  // The cast assumes the dialog shown is a QFileDialog. The file is selected and the dialog
  // accepted as if the operator had picked it.
  static Answer chooseFile(const std::string& file) {
    return {{}, [file](QDialog& dialog) {
              static_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(file));
              return static_cast<int>(QDialog::Accepted);
            }};
  }
  static Answer press(const char* caption) { return {QString::fromUtf8(caption), {}}; }
  // Builds the record line of a TYesNoForm message, for comparison with shown_.
  static QString info(const char* text) { return QStringLiteral("TYesNoForm: ") + QString::fromUtf8(text); }

  // Reads the settings row as the backup code sees it now, resolved against the database's root
  // folder.
  BackupRecord stored() { return loadBackupSettings(*db, std::time(nullptr), db->rootPath()); }

  // Backups daily and on exit in three slots, the last daily one yesterday.
  void backUpDailyAndOnExitSinceYesterday() {
    // Slot count 3 keeps the rotation short. The 00:00 time makes a daily backup due as soon as
    // the day changes.
    EditedBackupSettings edited;
    edited.everyday = true;
    edited.everytime = true;
    edited.totalBackup = 3;
    edited.backupTime = "00:00";
    saveBackupSettings(*db, edited, std::time(nullptr), db->rootPath());
    // The exclusive transaction and the update cursor let the saved row be rewritten before
    // commit.
    db->beginTransaction(dbExclusiveLock);
    {
      dbCursor<BackupRecord> row(dbCursorForUpdate, db.get());
      // Exactly one settings row must exist. Because this is an ASSERT inside a void helper,
      // callers wrap it in ASSERT_NO_FATAL_FAILURE.
      ASSERT_EQ(row.select(), 1);
      // Start of today minus 86400 seconds: with today starting at local midnight T, the last
      // daily backup becomes T−86400, yesterday's midnight. Hong Kong keeps no daylight saving, so
      // the day is always 86400 seconds.
      row->lastBackupDate = dbDateTime(static_cast<int32_t>(startOfLocalDay(std::time(nullptr)) - 86400));
      row.update();
    }
    db->commit();
  }

  // Does nothing unless KESTRELON_SCREENSHOTS names a folder, so ordinary runs write no images.
  void screenshot(QWidget& window, const char* name) {
    if (const char* dir = std::getenv("KESTRELON_SCREENSHOTS"))
      window.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
  }

  // Dialogs seen since the last answering() call, oldest first.
  std::vector<QString> shown_;
  // Answers still to give, taken from the front.
  std::deque<Answer> answers_;
};

TEST_F(BackupFormTest, ANewDatabaseGetsTheFirstSettingsAndTheWindowShowsThem) {
  TBackupForm form(nullptr, *db);
  form.show();
  screenshot(form, "backup-form");
  // The panel is shown only for its screenshot and hidden again, so the visibility checks below
  // see the window as it opens.
  form.autoBackupPanel->show();
  screenshot(form, "backup-form-automatic");
  form.autoBackupPanel->hide();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("備份"));
  EXPECT_TRUE(form.everyday->isChecked());
  EXPECT_FALSE(form.everytime->isChecked());
  // A new database keeps 7 archives, daily at 00:00, hourly interval 1, not on exit; the stored
  // row below must agree.
  EXPECT_EQ(form.remainEdit->text(), QStringLiteral("7"));
  EXPECT_EQ(form.backupTime->text(), QStringLiteral("00:00"));
  EXPECT_EQ(form.hour->text(), QStringLiteral("1"));
  EXPECT_FALSE(form.timePanel->isVisible());
  EXPECT_FALSE(form.hourPanel->isVisible());
  EXPECT_FALSE(form.ProgressBar1->isVisible());
  EXPECT_FALSE(form.autoBackupPanel->isVisible());
  EXPECT_EQ(form.restore->text(), QStringLiteral("執行修復 (會取代現有資料庫)"));
  EXPECT_EQ(form.pathButton->toolTip(), QStringLiteral("設定Excel檔"));
  EXPECT_EQ(form.SaveDialog1->windowTitle(), QStringLiteral("請輸入備份檔案"));
  const BackupRecord row = stored();
  EXPECT_EQ(row.totalBackup, 7);
  EXPECT_TRUE(row.everyday);
  EXPECT_EQ(row.hour, 1);
}

TEST_F(BackupFormTest, TheSettingsAreCheckedInOrderWhenTheWindowCloses) {
  fs::create_directories(folder / "one");
  fs::create_directories(folder / "two");
  struct Case {
    const char* name;
    std::function<void(TBackupForm&)> set;
    const char* message;
    // Pointer to the TBackupForm member holding the refused folder box; null for messages that
    // move no focus.
    QLineEdit* TBackupForm::*retyped = nullptr;  // the box that takes the focus, its text selected
  };
  const std::string one = file("one"), two = file("two");
  const Case cases[] = {
      {"location 1 missing", [&](TBackupForm& f) { f.backupPath->setChecked(true); f.path->setText(QString::fromStdString(file("gone"))); },
       "資料夾不存在.", &TBackupForm::path},
      {"location 2 missing",
       [&](TBackupForm& f) { f.backupPath2->setChecked(true); f.path2->setText(QString::fromStdString(file("gone2"))); },
       "資料夾不存在.", &TBackupForm::path2},
      {"location 2 empty", [&](TBackupForm& f) { f.backupPath2->setChecked(true); f.path2->setText(""); }, "資料夾不存在.",
       &TBackupForm::path2},
      {"same locations",
       [&](TBackupForm& f) {
         f.backupPath->setChecked(true);
         f.backupPath2->setChecked(true);
         f.path->setText(QString::fromStdString(one));
         f.path2->setText(QString::fromStdString(one));
       },
       "兩個備份位置不能相同."},
      {"hours too large", [&](TBackupForm& f) { f.hour->setText("128"); }, "每小時必須小過128."},
      {"hourly without exit", [&](TBackupForm& f) { f.everyhour->setChecked(true); }, "如選擇每小時, 必須選擇每次離開"},
      {"hourly with no hours",
       [&](TBackupForm& f) { f.everyhour->setChecked(true); f.everytime->setChecked(true); f.hour->setText("0"); },
       "每小時必須輸入-127."},
  };
  // Each case gets a fresh window, so one case's edits cannot trigger another case's message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBackupForm form(nullptr, *db);
    form.show();
    c.set(form);
    // Each refused setting shows exactly one message, answered with 確定.
    auto answers = answering({press("確定")});
    // NoAction closes the window, which runs the checks first.
    form.NoAction->trigger();
    ASSERT_EQ(shown_.size(), 1u);
    // endsWith is used because the record also carries the dialog kind in front.
    EXPECT_TRUE(shown_[0].endsWith(QString::fromUtf8(c.message))) << shown_[0].toStdString();
    EXPECT_TRUE(form.isVisible()) << "the window stays open";
    if (c.retyped) {
      QLineEdit* box = form.*c.retyped;
      EXPECT_EQ(form.focusWidget(), box);
      EXPECT_EQ(box->selectedText(), box->text()) << "the folder typed next replaces the refused one";
    }
    if (std::string(c.name) == "same locations") screenshot(form, "backup-form-same-locations");
  }
  // Hour is still the default 1, so no refused attempt wrote its settings.
  EXPECT_EQ(stored().hour, 1) << "nothing was stored";

  // Good settings are stored; the slot counter is left alone.
  TBackupForm form(nullptr, *db);
  form.show();
  form.everytime->setChecked(true);
  form.totalBackup->setValue(3);
  form.backupPath->setChecked(true);
  // Spaces around the folder are trimmed before storing, as the comparison with one shows.
  form.path->setText(QString::fromStdString("  " + one + " "));
  // Location 2 is typed but not ticked. Its text is still stored while backupPath2 stays false.
  form.path2->setText(QString::fromStdString(two));
  form.hour->setText("5");
  auto none = answering({});
  form.NoAction->trigger();
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(form.isVisible());
  // A window closed through NoAction with valid settings ends with result 2.
  EXPECT_EQ(form.result(), 2);
  const BackupRecord row = stored();
  EXPECT_TRUE(row.everytime);
  EXPECT_EQ(row.totalBackup, 3);
  EXPECT_EQ(row.path, one);
  EXPECT_EQ(row.path2, two);
  EXPECT_TRUE(row.backupPath);
  EXPECT_FALSE(row.backupPath2);
  EXPECT_EQ(row.hour, 5);
  // lastBackup, the rotation slot counter, stays 0 when the settings are saved.
  EXPECT_EQ(row.lastBackup, 0);

  // A new window reads the stored row back into its controls.
  TBackupForm again(nullptr, *db);
  EXPECT_EQ(again.remainEdit->text(), QStringLiteral("3"));
  EXPECT_EQ(again.path->text().toStdString(), one);
  EXPECT_TRUE(again.everytime->isChecked());
}

TEST_F(BackupFormTest, TheArrowKeysInTheBoxOfArchivesKeptMoveTheNumber) {
  struct Case {
    Qt::Key key;
    const char* text;
    int presses;
    int kept;
  };
  // Starting from the default 7: Up gives 8, two Downs give 5, PageUp gives 17, PageDown clamps
  // 7−10 to 1, 125 Ups clamp 132 to 127, and a typed 9 leaves 7.
  const Case cases[] = {
      {Qt::Key_Up, "", 1, 8},      {Qt::Key_Down, "", 2, 5},     {Qt::Key_PageUp, "", 1, 17},
      {Qt::Key_PageDown, "", 1, 1}, {Qt::Key_Up, "", 125, 127},  {Qt::Key_9, "9", 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " pressed " << c.presses << " times");
    TBackupForm form(nullptr, *db);
    form.show();
    for (int i = 0; i < c.presses; ++i) {
      QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
      QApplication::sendEvent(form.remainEdit, &press);
    }
    EXPECT_EQ(form.remainEdit->text(), QString::number(c.kept));
    // The hidden spin box follows the text box, and the spin box is what gets stored.
    EXPECT_EQ(form.totalBackup->value(), c.kept);
  }

  TBackupForm form(nullptr, *db);
  form.show();
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(form.remainEdit, &up);
  auto none = answering({});
  form.NoAction->trigger();
  // One Up on the default 7 is stored as 8 when the window closes.
  EXPECT_EQ(stored().totalBackup, 8);
}

TEST_F(BackupFormTest, EnterPressesTheButtonThatHasTheFocusAndNothingInABox) {
  TBackupForm form(nullptr, *db);
  form.show();
  struct Case {
    QWidget* focus;
    const char* opens;  // the kind of dialog the press shows; none for a box
  };
  // Enter in the folder box opens nothing. Enter on pathButton opens the folder picker, and on
  // backup the file dialog.
  const Case cases[] = {{form.path, nullptr}, {form.pathButton, "TFolderSelectForm"}, {form.backup, "QFileDialog"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opens ? c.opens : "a box");
    // The empty queue cancels whatever opens, so the window stays up for the next case.
    auto cancelled = answering({});
    c.focus->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The event goes to whatever really holds the focus, not to the widget the case asked to
    // focus.
    QApplication::sendEvent(form.focusWidget(), &enter);
    if (c.opens) {
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_TRUE(shown_[0].startsWith(QString::fromLatin1(c.opens))) << shown_[0].toStdString();
    } else {
      EXPECT_TRUE(shown_.empty());
    }
    EXPECT_TRUE(form.isVisible());
  }
}

TEST_F(BackupFormTest, AManualBackupWritesTheChosenArchiveAndAsksBeforeReplacingOne) {
  TBackupForm form(nullptr, *db);
  const std::string archive = file("manual.tbk");
  {
    auto answers = answering({chooseFile(archive), press("確定")});
    form.backup->click();
    // Two dialogs: the file dialog, then the completion notice.
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1], info("備份完成."));
  }
  // The written archive must hold a sound copy of the live database under its own file name.
  EXPECT_TRUE(extractDatabase(archive, file("check"), "Kestrelon.mem").sound);

  // Replacing the archive with plain text makes any overwrite visible below.
  std::ofstream(archive, std::ios::trunc) << "keep me";
  {
    // Refusing the replace prompt must leave the existing file untouched.
    auto answers = answering({chooseFile(archive), press("否 Esc (&N)")});
    form.backup->click();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(shown_[1].endsWith(QString::fromStdString(archive) + QStringLiteral("已存在, 取代它嗎?")))
        << shown_[1].toStdString();
  }
  std::ifstream in(archive);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");

  // The live database itself is refused as the target.
  {
    // Choosing the live file and agreeing to replace it still ends in 備份失敗. The spare 確定 answers
    // cover any notice shown before that.
    auto answers = answering({chooseFile(liveFile()), press("是 F4 (&Y)"), press("確定"), press("確定")});
    form.backup->click();
    ASSERT_GE(shown_.size(), 3u);
    EXPECT_EQ(shown_.back(), info("備份失敗."));
  }
  // The refused target is left a sound database, and the server's connection stays open.
  EXPECT_TRUE(isSoundDatabase(liveFile()));
  EXPECT_TRUE(db->isOpen());
}

// Counts the paint events of the windows it watches.
class PaintCounter : public QObject {
 public:
  // Paint events counted per watched object.
  std::map<QObject*, int> paints;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returns false so every event still reaches its window; the filter only counts.
    if (event->type() == QEvent::Paint) ++paints[watched];
    return false;
  }
};

// The file dialog is closed once the archive is being written: the backup
// window and the window under it are drawn again first, so they do not keep
// the dialog's picture while the event loop waits for the archive.
TEST_F(BackupFormTest, AManualBackupDrawsTheWindowsAgainBeforeWritingTheArchive) {
  QWidget owner;
  owner.resize(800, 600);
  owner.show();
  TBackupForm form(&owner, *db);
  form.show();
  PaintCounter counter;
  for (QObject* window : {static_cast<QObject*>(&owner), static_cast<QObject*>(&form)}) window->installEventFilter(&counter);
  bool progressed = false, drawnFirst = false;
  // Handles the first paints now, so they are not counted as paints after the dialog.
  QCoreApplication::processEvents();  // both on the screen
  // At the first positive progress value, records whether both windows had been painted since the
  // dialog closed.
  QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&](int percent) {
    if (percent <= 0 || progressed) return;
    drawnFirst = counter.paints[&owner] > 0 && counter.paints[&form] > 0;
    progressed = true;
  });
  Answer choose = chooseFile(file("manual.tbk"));
  // Counts are cleared just before the file is accepted, so only paints after the dialog closes
  // count.
  auto answers = answering({{{}, [&](QDialog& dialog) {
                               counter.paints.clear();
                               return choose.act(dialog);
                             }},
                            press("確定")});
  form.backup->click();
  EXPECT_TRUE(progressed);
  EXPECT_TRUE(drawnFirst);
}

TEST_F(BackupFormTest, TheNextVolumePromptContinuesOrStopsTheRun) {
  TBackupForm form(nullptr, *db);
  for (const char* caption : {"確定", "取消"}) {
    auto answers = answering({press(caption)});
    bool goOn = true;
    // Asks for volume 2. goOn starts true and must end true only when 確定 is pressed.
    form.BackupFile1.OnNeedDisk(form.BackupFile1, 2, goOn);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], info("請輸入磁碟片#2"));
    EXPECT_EQ(goOn, std::string(caption) == "確定");
  }
}

TEST_F(BackupFormTest, ARestoreFromASoundArchiveReplacesTheDatabaseAndEndsTheProgram) {
  auto* owner = db.get();
  // A daily backup run on a new database creates the settings row the restore is later compared
  // against.
  WindowBackups(*owner).dailyBackup(nullptr);  // creates the settings row
  TBackupForm form(nullptr, *db);
  const std::string archive = file("before.tbk");
  {
    auto answers = answering({chooseFile(archive), press("確定")});
    form.backup->click();
  }
  // A change after the backup, which the restore takes back.
  BackupRecord changed = stored();
  changed.hour = 9;
  {
    // Changes the stored hour to 9 after the archive was written; the restore must bring back 1.
    EditedBackupSettings edited;
    edited.everyday = true;
    edited.totalBackup = 7;
    edited.hour = 9;
    edited.backupTime = "00:00";
    saveBackupSettings(*db, edited, std::time(nullptr), db->rootPath());
  }
  std::vector<std::string> calls;
  // The first callback stops the server, and it records whether the database was still open then.
  // The second ends the program.
  TBackupForm restoring(nullptr, *db,
                        {[&] { calls.push_back(db->isOpen() ? "stop server, database open" : "stop server, closed"); },
                         [&] { calls.push_back("end"); }});
  // Three answers: choose the archive, confirm the warning, acknowledge the completion notice.
  auto answers = answering({chooseFile(archive), press("是, 確認 F4"), press("確定")});
  restoring.restore->click();
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_TRUE(shown_[1].startsWith("TWarningForm: " + QStringLiteral("修復會取代現有的資料庫, 確定嗎?")));
  EXPECT_EQ(shown_[2], info("修復完成. 請重新執行程式."));
  // The server is stopped while the database is still open, and the program ends only after that.
  EXPECT_EQ(calls, (std::vector<std::string>{"stop server, database open", "end"}));
  EXPECT_FALSE(db->isOpen());

  // The restored file is opened again on a new connection to read what the restore left.
  db = std::make_unique<tolvarDatabase>();
  ASSERT_TRUE(db->open("Kestrelon"));
  EXPECT_EQ(stored().hour, 1);
}

TEST_F(BackupFormTest, ARestoreThatCannotGoAheadLeavesTheDatabaseOpenAndAsItWas) {
  // A nine-byte file named as a truncated archive, which the restore must reject after the
  // warning.
  std::ofstream(file("truncated.tbk"), std::ios::binary) << std::string("\5\0\0\0Backu", 9);
  bool ended = false;
  // No server-stop callback is given. The end callback only raises a flag that must stay false.
  TBackupForm form(nullptr, *db, {{}, [&] { ended = true; }});
  struct Case {
    const char* name;
    std::deque<Answer> answers;
    const char* last;
  };
  const Case cases[] = {
      {"missing file", {chooseFile(file("none.tbk")), press("確定")}, "檔案不存在."},
      {"damaged archive", {chooseFile(file("truncated.tbk")), press("是, 確認 F4"), press("確定")}, "修復失敗."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto answers = answering(c.answers);
    form.restore->click();
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), info(c.last));
  }
  {
    // Declining the warning shows only the file dialog and the warning itself.
    auto answers = answering({chooseFile(file("truncated.tbk")), press("不是, 取消 Esc")});
    form.restore->click();
    EXPECT_EQ(shown_.size(), 2u) << "declining the warning does nothing";
  }
  EXPECT_FALSE(ended);
  EXPECT_TRUE(db->isOpen());
  // The default of 7 kept archives remains, so no failed or declined restore replaced the data.
  EXPECT_EQ(stored().totalBackup, 7);
}

// The file dialogs list the working folder, the live database and its side
// files among the rest, and picking the live database as the archive is
// refused; none of it opens those files beside SQLite, whose locks on them
// would go with the first descriptor closed.
TEST_F(BackupFormTest, TheFileDialogsAndARestoreFromTheLiveFileLeaveSQLitesLocksStanding) {
  // SQLite's locks on the live file must hold before anything is done, or the later checks would
  // prove nothing.
  ASSERT_TRUE(sqliteLocksStand(liveFile()));
  TBackupForm form(nullptr, *db);
  // Waits until the dialog has shown the type of every file of the working
  // folder, then cancels it.
  auto listWorkingFolder = [&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    files.setDirectory(QString::fromStdString(folder.string()));
    // Filtering on "*" makes the live file and its -wal and -shm files appear among the rest.
    files.setNameFilter(QStringLiteral("*"));  // as "*" typed in its name box: every file shows
    // The dialog's own QFileSystemModel fills in file types asynchronously, so the loop below
    // pumps events until all three files have a type or 30 seconds pass.
    const auto* model = files.findChild<QFileSystemModel*>();
    EXPECT_NE(model, nullptr);
    const QDeadlineTimer deadline(30'000);
    auto typed = [&](const std::string& file) {
      const QModelIndex index = model->index(QString::fromStdString(file));
      return index.isValid() && !model->type(index).isEmpty();
    };
    while (model && !(typed(liveFile()) && typed(liveFile() + "-wal") && typed(liveFile() + "-shm")) &&
           !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(deadline.hasExpired()) << "the dialog never listed the working folder";
    // Cancels the dialog once the folder has been read.
    return static_cast<int>(QDialog::Rejected);
  };
  {
    auto answers = answering({{{}, listWorkingFolder}});
    form.backup->click();
  }
  EXPECT_TRUE(sqliteLocksStand(liveFile())) << "after the backup's file dialog";
  {
    auto answers = answering({{{}, listWorkingFolder}});
    form.restore->click();
  }
  EXPECT_TRUE(sqliteLocksStand(liveFile())) << "after the restore's file dialog";
  {
    // A restore from the live file itself must fail and leave the open connection and its locks in
    // place.
    auto answers = answering({chooseFile(liveFile()), press("是, 確認 F4"), press("確定")});
    form.restore->click();
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), info("修復失敗."));
  }
  EXPECT_TRUE(sqliteLocksStand(liveFile())) << "after a restore from the live file";
  EXPECT_TRUE(db->isOpen());
}

// The restore dialog lists an archive with its type in Chinese and its time
// as the rest of the program writes times, and shows every column whole.
TEST_F(BackupFormTest, TheRestoreDialogListsArchivesWithTheProgramsTimesInWholeColumns) {
  const QString archive = QString::fromStdString(file("monday.tbk"));
  std::ofstream(archive.toStdString()) << "archive";
  {
    QFile written(archive);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A fixed modification time with 45 seconds, so the check at the end can show that seconds are
    // dropped.
    ASSERT_TRUE(written.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(10, 14, 45)),
                                    QFileDevice::FileModificationTime));
  }
  TBackupForm form(nullptr, *db);
  QStringList shownRow;
  auto readList = [&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    files.setDirectory(QString::fromStdString(folder.string()));
    const auto* model = files.findChild<QFileSystemModel*>();
    // treeView is the detail view inside the QFileDialog; its header sections are the widths under
    // test.
    const auto* list = files.findChild<QTreeView*>(QStringLiteral("treeView"));
    EXPECT_TRUE(model && list);
    if (!model || !list) return static_cast<int>(QDialog::Rejected);
    // The view shows a proxy over the file system model, so indices must be mapped through it.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(list->model());
    EXPECT_NE(proxy, nullptr);
    if (!proxy) return static_cast<int>(QDialog::Rejected);
    const QDeadlineTimer deadline(30'000);
    auto row = [&] { return proxy->mapFromSource(model->index(archive)); };
    // Waits until the archive has a row in the view and a known type, with a 30-second limit.
    while ((!row().isValid() || model->type(model->index(archive)).isEmpty()) && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(deadline.hasExpired()) << "the dialog never listed the archive";
    // One more pass of events before the screenshot and the measurements.
    QApplication::processEvents();
    screenshot(files, "restore-list");
    const QFontMetrics shown = list->fontMetrics();
    // Four columns: name, size, type and modification time. The size is collected but not
    // compared.
    for (int column = 0; column < 4; ++column) {
      const QString text = row().siblingAtColumn(column).data().toString();
      const QString caption = proxy->headerData(column, Qt::Horizontal).toString();
      shownRow << text;
      // The name has its icon before it.
      const int icon = column == 0 ? list->iconSize().width() : 0;
      // A column must fit the wider of its cell text and its header caption; the name column adds
      // its icon's width.
      const int needed = std::max(shown.horizontalAdvance(text) + icon,
                                  list->header()->fontMetrics().horizontalAdvance(caption));
      EXPECT_GE(list->header()->sectionSize(column), needed) << "column " << column << ": " << text.toStdString();
    }
    return static_cast<int>(QDialog::Rejected);
  };
  auto answers = answering({{{}, readList}});
  form.restore->click();
  ASSERT_EQ(shownRow.size(), 4);
  EXPECT_EQ(shownRow[0], QStringLiteral("monday.tbk"));
  EXPECT_EQ(shownRow[2], QStringLiteral("備份檔案"));
  // The time is shown as year/month/day hours:minutes, without the seconds.
  EXPECT_EQ(shownRow[3], QStringLiteral("2026/12/13 10:14"));
}

TEST_F(BackupFormTest, TheServerWindowsBackupsWriteTheRotatingArchives) {
  // With no earlier daily backup recorded, the first run only sets the date and writes no archive.
  WindowBackups(*db).dailyBackup(nullptr);
  EXPECT_FALSE(fs::exists(file("Kestrelon0.tbk"))) << "no daily backup on the first day";

  // Pretend the last daily backup was yesterday, and turn backups on exit on.
  ASSERT_NO_FATAL_FAILURE(backUpDailyAndOnExitSinceYesterday());

  // The last backup is now yesterday, so a daily backup is due and goes to slot 0.
  WindowBackups(*db).dailyBackup(nullptr);
  EXPECT_TRUE(fs::exists(file("Kestrelon0.tbk")));
  // A second daily run the same day writes nothing more.
  WindowBackups(*db).dailyBackup(nullptr);
  EXPECT_FALSE(fs::exists(file("Kestrelon1.tbk")));
  {
    // While the guard lives, another run counts as under way. The on-exit backup is skipped and
    // the slot counter stays at 1 from the daily backup.
    BackupRunGuard busy;  // a backup already under way
    WindowBackups(*db).backupOnExit(nullptr);
    EXPECT_EQ(stored().lastBackup, 1) << "a second run does not start";
  }
  // After the guard is released, the on-exit backup uses slot 1 with the T suffix.
  WindowBackups(*db).backupOnExit(nullptr);
  EXPECT_TRUE(fs::exists(file("Kestrelon1T.tbk")));
  EXPECT_TRUE(extractDatabase(file("Kestrelon1T.tbk"), file("check"), "Kestrelon.mem").sound);
  // The most recent archive is found from the stored slot counter.
  EXPECT_EQ(latestArchivePath(stored(), db->rootPath(), "Kestrelon"), file("Kestrelon1T.tbk"));
}

// The panel that tells the operator to wait is on the screen while the
// archive is written, not only once the event loop runs again.
TEST_F(BackupFormTest, TheAutomaticBackupsPanelIsOnTheScreenWhileTheArchiveIsWritten) {
  ASSERT_NO_FATAL_FAILURE(backUpDailyAndOnExitSinceYesterday());
  // Both automatic backups are called through member pointers on a window that was never shown.
  const std::pair<const char*, void (TBackupForm::*)()> backups[] = {{"daily", &TBackupForm::dailyBackup},
                                                                       {"on exit", &TBackupForm::backupOnExit}};
  for (const auto& [name, run] : backups) {
    SCOPED_TRACE(name);
    TBackupForm form(nullptr, *db);
    // onScreen starts true and turns false at the first progress update seen without the panel
    // visible on an exposed window.
    bool progressed = false, onScreen = true;
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&] {
      progressed = true;
      onScreen = onScreen && form.autoBackupPanel->isVisible() && form.windowHandle() != nullptr &&
                 form.windowHandle()->isExposed();
    });
    (form.*run)();
    EXPECT_TRUE(progressed);
    EXPECT_TRUE(onScreen);
    // The panel is hidden again once the archive is finished.
    EXPECT_FALSE(form.autoBackupPanel->isVisible()) << "the panel goes once the archive is written";
  }
}

TEST_F(BackupFormTest, FolderAndHelpButtons) {
  fs::create_directories(folder / "archives");
  TBackupForm form(nullptr, *db);
  {
    auto answers = answering({{{}, [&](QDialog& dialog) {
                                 // The folder picker is answered by setting its folder and
                                 // returning ok, so the chosen path fills the first box.
                                 static_cast<TFolderSelectForm&>(dialog).setDirectory(QString::fromStdString(file("archives")));
                                 return ModalResult::ok;
                               }}});
    form.pathButton->click();
  }
  EXPECT_EQ(form.path->text().toStdString(), file("archives"));
  {
    // A cancelled picker leaves the second box empty.
    auto answers = answering({press("取消 Esc")});
    form.path2Button->click();
  }
  EXPECT_TRUE(form.path2->text().isEmpty());

  fs::create_directories(folder / "help");
  fs::create_directories(folder / "server_help");
  std::ofstream(file("help/BackupForm.htm")) << "<p>";
  std::ofstream(file("server_help/backup.htm")) << "<p>";
  OpenedPages opened;
  // File URLs go to opened.open instead of the system, so the pages are recorded rather than
  // shown.
  QDesktopServices::setUrlHandler("file", &opened, "open");
  // Help opens the window's own page and then the server's backup page, in that order.
  form.helpAction->trigger();
  // Removed before opened goes out of scope, so no handler outlives it.
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(opened.pages, (QStringList{QString::fromStdString(file("help/BackupForm.htm")),
                                       QString::fromStdString(file("server_help/backup.htm"))}));
}

}  // namespace

#include "backup_form_test.moc"
