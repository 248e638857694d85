// The folder chooser over a real folder tree in a temporary folder, and the
// mount points it offers in place of drives.
#include "shared/ui/folder_select_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "shared/ui/modal_seam.h"
#include "shared/ui/mount_points.h"
#include "support/qt_app.h"

namespace {

// QTemporaryDir is a member, so each test gets a fresh folder tree that is removed when the test
// ends.
class FolderSelect : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureQtApp(); }
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    // The canonical path has no links in it, so its components are the very names the tree shows
    // and the texts compare equal.
    root = QDir(temp.path()).canonicalPath();
    // The nested folders are seen only once backups is opened; the Chinese name checks that a
    // non-ASCII folder shows and is chosen.
    for (const char* sub : {"backups/daily", "backups/weekly", "報表"})
      ASSERT_TRUE(QDir(root).mkpath(QString::fromUtf8(sub)));
  }

  // The iterator walks every item in tree order, expanded ancestors included.
  static QStringList shownNames(const TFolderSelectForm& form) {
    QStringList names;
    for (QTreeWidgetItemIterator it(form.DirectoryListBox1); *it; ++it) names.append((*it)->text(0));
    return names;
  }

  // The first item with that name wins; nullptr when none has it.
  static QTreeWidgetItem* itemNamed(const TFolderSelectForm& form, const QString& name) {
    for (QTreeWidgetItemIterator it(form.DirectoryListBox1); *it; ++it)
      if ((*it)->text(0) == name) return *it;
    return nullptr;
  }

  QTemporaryDir temp;
  QString root;
};

TEST_F(FolderSelect, ShowsTheFoldersFromTheRootAndTheSubfolders) {
  TFolderSelectForm form(nullptr);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("資料"));
  EXPECT_EQ(form.size(), QSize(800, 600));
  form.setDirectory(root);
  EXPECT_EQ(form.folder->text(), root);
  // The tree shows the chain from "/" down to the folder and then its subfolders, e.g. root /tmp/x
  // gives "/", "tmp", "x", "backups", "報表".
  QStringList expected{QStringLiteral("/")};
  expected += root.split(u'/', Qt::SkipEmptyParts);
  expected += QStringList{QStringLiteral("backups"), QStringLiteral("報表")};
  EXPECT_EQ(shownNames(form), expected);
  EXPECT_EQ(form.DirectoryListBox1->currentItem()->text(0), QDir(root).dirName());
}

TEST_F(FolderSelect, OpeningAFolderShowsItAndAnAncestorGoesBackUp) {
  TFolderSelectForm form(nullptr);
  form.setDirectory(root);
  // Emitting the signal stands for a double-click or Enter on the item; processEvents lets any
  // queued reaction finish.
  emit form.DirectoryListBox1->itemActivated(itemNamed(form, QStringLiteral("backups")), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.folder->text(), root + QStringLiteral("/backups"));
  // After opening backups, the tree ends with it and its two subfolders.
  EXPECT_EQ(shownNames(form).mid(shownNames(form).size() - 3),
            QStringList({"backups", "daily", "weekly"}));
  emit form.DirectoryListBox1->itemActivated(itemNamed(form, QStringLiteral("/")), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.folder->text(), QStringLiteral("/"));
}

TEST_F(FolderSelect, AMissingFolderOpensItsNearestParent) {
  TFolderSelectForm form(nullptr);
  // Neither gone nor deeper exists, so the form falls back to the nearest existing ancestor,
  // backups.
  form.setDirectory(root + QStringLiteral("/backups/gone/deeper"));
  EXPECT_EQ(form.folder->text(), root + QStringLiteral("/backups"));
}

TEST_F(FolderSelect, DrivesAreMountPointsStartingAtTheRoot) {
  TFolderSelectForm form(nullptr);
  ASSERT_GE(form.DriveComboBox1->count(), 1);
  EXPECT_EQ(form.DriveComboBox1->itemText(0), QStringLiteral("/"));
  form.setDirectory(root);
  // Choosing the first drive opens its mount point, the root.
  emit form.DriveComboBox1->activated(0);
  EXPECT_EQ(form.folder->text(), QStringLiteral("/"));
}

TEST_F(FolderSelect, ConfirmingAnswersTheAbsolutePathEscLeavesItUnchosen) {
  const QString chosen = root + QStringLiteral("/報表");
  QString answered;
  {
    // The block ends the first answerer before the second is made; the form outlives its modal
    // loop, so its folder text is read afterwards.
    ScopedModalAnswerer answerer([&](const ModalShown& shown) {
      auto& form = static_cast<TFolderSelectForm&>(shown.dialog);
      form.setDirectory(chosen);
      return pressButton(shown, QStringLiteral("確定 F4"));
    });
    TFolderSelectForm form(nullptr);
    ASSERT_EQ(execModal(form), ModalResult::ok);
    answered = form.folder->text();
  }
  EXPECT_EQ(answered, chosen);
  EXPECT_TRUE(QDir::isAbsolutePath(answered));
  ScopedModalAnswerer answerer(
      [](const ModalShown& shown) { return pressButton(shown, QStringLiteral("取消 Esc")); });
  TFolderSelectForm form(nullptr);
  // Esc's button gives cancel.
  EXPECT_EQ(execModal(form), ModalResult::cancel);
}

TEST_F(FolderSelect, MountTableKeepsRealFoldersOnly) {
  namespace fs = std::filesystem;
  const std::string base = root.toStdString();
  fs::create_directory(base + "/usb stick");
  std::ofstream(base + "/hosts") << "x";
  // The table is in mount-table form: the virtual filesystems, the cgroup2 folder, the plain file
  // hosts, the missing not-there and the garbage line are all dropped, and "\040" turns back into
  // a space.
  const std::string table =
      "overlay / overlay rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "tmpfs /dev/shm tmpfs rw 0 0\n"
      "cgroup2 " + base + "/backups cgroup2 rw 0 0\n"
      "/dev/sdb1 " + base + "/usb\\040stick vfat rw 0 0\n"
      "/dev/sda1 " + base + "/hosts ext4 rw 0 0\n"
      "/dev/sdc1 " + base + "/not-there ext4 rw 0 0\n"
      "/dev/sda2 " + base + "/報表 ext4 rw 0 0\n"
      "garbage\n";
  const std::vector<std::string> expected{"/", base + "/usb stick", base + "/報表"};
  EXPECT_EQ(mountPointsIn(table), expected);
  EXPECT_EQ(mountPointOf(base + "/usb stick/a", expected), base + "/usb stick");
  // The mount point must match whole path components, so "usb sticker" is not under "usb stick"
  // and falls back to "/".
  EXPECT_EQ(mountPointOf(base + "/usb sticker", expected), "/");
}

}  // namespace
