#pragma once
// The folder chooser: mount points in place of drives, the folders from the
// root down to the current one and its subfolders below. The chosen folder's
// absolute path is the text of `folder`.
#include <QDialog>

#include <string>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFolderSelectForm : public QDialog {
  Q_OBJECT

 public:
  // Opens at the working folder.
  explicit TFolderSelectForm(QWidget* owner);
  ~TFolderSelectForm() override;

  // Opens this folder, or its nearest existing parent.
  void setDirectory(const QString& path);

  QComboBox* DriveComboBox1;
  QTreeWidget* DirectoryListBox1;
  QLabel* folder;
  QFrame* Panel1;
  QPushButton* saveButton;
  QPushButton* exitButton;
  QAction* saveAction;
  QAction* exitAction;

  void saveActionExecute();
  void exitActionExecute();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  // Enter presses the button that has the focus; in the list it opens a folder.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DriveComboBox1Change(int index);
  void DirectoryListBox1Activated(QTreeWidgetItem* item);
  void fillDirectoryList(const QString& path);

  std::vector<std::string> mountPoints_;
};
