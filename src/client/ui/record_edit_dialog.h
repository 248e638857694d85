#pragma once
// The shape the client's small edit dialogs share: a bottom panel with help
// on the left and save and cancel on the right. Save checks that the name,
// trimmed of blanks, is not empty (the name itself is stored as typed) and
// closes with OK; cancel, Esc and the close box give Cancel.
#include <QDialog>

class Big5LineEdit;
class QAction;
class QPushButton;
class QWidget;

class RecordEditDialog : public QDialog {
  Q_OBJECT

 public:
  QWidget* bottomPanel;
  QAction* saveAction;
  QAction* cancelAction;
  QAction* helpAction;
  QPushButton* saveButton;
  QPushButton* cancelButton;
  QPushButton* helpButton;

  void saveActionExecute();
  void cancelActionExecute();
  void helpActionExecute();

 public slots:
  void reject() override;

 protected:
  // A dialog of the given size whose help button opens client_help/<helpPage>.
  RecordEditDialog(QWidget* owner, const QString& caption, QSize size, QString helpPage);
  // The edit whose text must not be blank.
  void setRequiredName(Big5LineEdit* name) { requiredName_ = name; }
  // Further checks of a derived dialog before it closes with OK: false when
  // it has told the user what is wrong and the dialog stays.
  virtual bool acceptable() { return true; }
  void showEvent(QShowEvent* event) override;
  // Enter moves to the next control (it clicks a button that has the focus).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString helpPage_;
  Big5LineEdit* requiredName_ = nullptr;
};
