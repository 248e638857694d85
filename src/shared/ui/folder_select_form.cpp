/*
 * Builds a fixed-size folder chooser. Its combo box lists the machine's mount points, and its tree
 * shows one chain of folders from the root to the current folder, with that folder's subfolders
 * beneath. The constructor, a chosen mount point and an activated folder all go through
 * setDirectory. It falls back to the nearest existing folder, rebuilds the tree, updates the
 * folder label and selects the matching mount point. Each item carries its full path under
 * pathRole. F4 and Esc end the dialog with ModalResult ok or cancel.
 */
#include "shared/ui/folder_select_form.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "shared/ui/form_building.h"
#include "shared/ui/modal_results.h"
#include "shared/ui/mount_points.h"

namespace {

constexpr int pathRole = Qt::UserRole;

// Walks up through parent folders until one exists: "/home/a/gone/x" becomes "/home/a" when that
// exists, and the walk ends at "/" at the latest.
QString nearestExistingFolder(const QString& path) {
  QString folder = QDir::cleanPath(QDir(path).absolutePath());
  while (!QFileInfo(folder).isDir() && folder != QStringLiteral("/"))
    folder = QFileInfo(folder).path();
  return folder;
}

QTreeWidgetItem* folderItem(const QString& name, const QString& path, const QIcon& icon) {
  auto* item = new QTreeWidgetItem(QStringList{name});
  item->setData(0, pathRole, path);
  item->setIcon(0, icon);
  return item;
}

}  // namespace

TFolderSelectForm::TFolderSelectForm(QWidget* owner)
    : QDialog(owner), mountPoints_(machineMountPoints()) {
  setWindowTitle(QStringLiteral("資料"));
  setFixedSize(800, 600);
  setFont(formFont(14, false));

  plainLabel(QStringLiteral("磁碟:"), this)->setGeometry(16, 16, 70, 24);
  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setGeometry(88, 14, 697, 26);
  for (const std::string& mountPoint : mountPoints_)
    DriveComboBox1->addItem(QFile::decodeName(mountPoint.c_str()));
  // activated fires only on a user's choice, so the setCurrentText call in setDirectory does not
  // call back here.
  connect(DriveComboBox1, &QComboBox::activated, this, &TFolderSelectForm::DriveComboBox1Change);

  plainLabel(QStringLiteral("資料夾:"), this)->setGeometry(16, 50, 70, 24);
  DirectoryListBox1 = new QTreeWidget(this);
  DirectoryListBox1->setGeometry(88, 50, 697, 417);
  DirectoryListBox1->setHeaderHidden(true);
  // With no root decoration and no user expanding, the tree reads as a flat list, which
  // fillDirectoryList keeps fully expanded.
  DirectoryListBox1->setRootIsDecorated(false);
  DirectoryListBox1->setItemsExpandable(false);
  connect(DirectoryListBox1, &QTreeWidget::itemActivated, this,
          &TFolderSelectForm::DirectoryListBox1Activated);

  plainLabel(QStringLiteral("選擇:"), this)->setGeometry(16, 477, 70, 24);
  folder = plainLabel(QString(), this);
  folder->setGeometry(88, 477, 697, 24);

  Panel1 = new QFrame(this);
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setGeometry(0, 540, 800, 60);
  saveAction = dialogAction(*this, QStringLiteral("確定 F4"), Qt::Key_F4);
  saveAction->setToolTip(QStringLiteral("確定"));
  exitAction = dialogAction(*this, QStringLiteral("取消 Esc"), Qt::Key_Escape);
  exitAction->setToolTip(QStringLiteral("取消"));
  connect(saveAction, &QAction::triggered, this, &TFolderSelectForm::saveActionExecute);
  connect(exitAction, &QAction::triggered, this, &TFolderSelectForm::exitActionExecute);
  saveButton = actionButton(saveAction, Panel1);
  saveButton->setGeometry(520, 13, 120, 33);
  saveButton->setToolTip(saveAction->toolTip());
  exitButton = actionButton(exitAction, Panel1);
  exitButton->setGeometry(656, 13, 120, 33);
  exitButton->setToolTip(exitAction->toolTip());
  // Enter belongs to the folder list (it opens a folder), not to a button.
  for (QPushButton* button : {saveButton, exitButton}) button->setAutoDefault(false);

  setDirectory(QDir::currentPath());
}

TFolderSelectForm::~TFolderSelectForm() = default;

void TFolderSelectForm::setDirectory(const QString& path) {
  const QString current = nearestExistingFolder(path);
  fillDirectoryList(current);
  folder->setText(current);
  // The folder is encoded back to bytes so it is in the same form as the strings in mountPoints_.
  const std::string mountPoint = mountPointOf(QFile::encodeName(current).toStdString(), mountPoints_);
  DriveComboBox1->setCurrentText(QFile::decodeName(mountPoint.c_str()));
}

// The folders from the root down to the current one, then its subfolders.
void TFolderSelectForm::fillDirectoryList(const QString& path) {
  DirectoryListBox1->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  QTreeWidgetItem* parent = folderItem(QStringLiteral("/"), QStringLiteral("/"), open);
  DirectoryListBox1->addTopLevelItem(parent);
  QString reached = QStringLiteral("/");
  // For "/home/a" this chains "/" to "home" (path "/home") to "a" (path "/home/a"); parent ends at
  // the current folder.
  for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) {
    reached = QDir(reached).filePath(name);
    auto* item = folderItem(name, reached, open);
    parent->addChild(item);
    parent = item;
  }
  const QDir current(path);
  // Subfolders are sorted by name, without "." and ".."; hidden ones are left out because
  // QDir::Hidden is not asked for.
  for (const QString& name : current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    parent->addChild(folderItem(name, current.filePath(name), closed));
  DirectoryListBox1->expandAll();
  DirectoryListBox1->setCurrentItem(parent);
}

void TFolderSelectForm::DriveComboBox1Change(int index) {
  if (index >= 0 && index < static_cast<int>(mountPoints_.size()))
    setDirectory(QFile::decodeName(mountPoints_[static_cast<std::size_t>(index)].c_str()));
}

// Opening a folder rebuilds the list, which deletes the activated item: the
// rebuild waits until the list has finished with it.
void TFolderSelectForm::DirectoryListBox1Activated(QTreeWidgetItem* item) {
  if (!item) return;
  const QString path = item->data(0, pathRole).toString();
  // The path is copied out now, while the item still exists.
  QMetaObject::invokeMethod(this, [this, path] { setDirectory(path); }, Qt::QueuedConnection);
}

void TFolderSelectForm::saveActionExecute() { done(ModalResult::ok); }

void TFolderSelectForm::exitActionExecute() { done(ModalResult::cancel); }

// Closing the window, or any other route through reject, ends with the same cancel result as the
// exit action.
void TFolderSelectForm::reject() { done(ModalResult::cancel); }

void TFolderSelectForm::keyPressEvent(QKeyEvent* event) {
  if (pressFocusedButton(*this, event)) return;
  QDialog::keyPressEvent(event);
}

void TFolderSelectForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnScreen(*this);
  // The list takes the focus so Enter opens a folder and the arrow keys move through it at once.
  DirectoryListBox1->setFocus();
}
