#pragma once
// 員工信息: one message, composed, shown, changed, answered or printed. The
// opener decides what it is for: with saveButton shown it sends or changes,
// with replyButton shown it is read and may be answered.
#include <QDialog>

#include <cstdint>

#include "shared/records/emp_msg.h"
#include "shared/ui/modal_results.h"

class ClientSession;
class QAction;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TEmpMsgForm : public QDialog {
  Q_OBJECT

 public:
  TEmpMsgForm(QWidget* owner, ClientSession& session);

  QLineEdit* from;
  QLineEdit* to;
  QPushButton* searchButton;
  QDateTimeEdit* transDate;
  QLineEdit* transTime;
  QPlainTextEdit* message;
  QPushButton* cancelButton;
  QPushButton* printButton;
  QPushButton* replyButton;
  QPushButton* saveButton;
  QAction* cancelAction;
  QAction* printAction;
  QAction* saveAction;
  QAction* helpAction;

  // The receiver: an employee's oid, 0 for everybody.
  int32_t toOid = 0;

  // The record's date, text, receiver and version into the dialog.
  void fillForm(const EmpMsg& record);
  // The dialog's date, text, receiver and version into the record; the
  // caller sets `from`. Call only after the save check passed.
  void fillRecord(EmpMsg& record) const;
  // Sets the date and time boxes.
  void setDate(const QDateTime& when);
  // Opens the dialog for reading: 回覆 instead of 儲存, the text read-only.
  void showForReading();
  // Turns a read message into the answer to it, from `ownName` to its sender.
  void turnIntoReply(const QString& ownName, const QString& senderName, int32_t senderOid);

  void saveActionExecute();
  void cancelActionExecute() { done(ModalResult::cancel); }
  void replyButtonClick() { done(ModalResult::ok); }
  void searchButtonClick();
  void printActionExecute();
  void helpActionExecute();

 public slots:
  void reject() override { cancelActionExecute(); }

 protected:
  void showEvent(QShowEvent* event) override;
  // Enter presses the button the user has tabbed to (回覆 and 選擇員工 have
  // no key of their own).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void placeOnScreen();
  ClientSession& session_;
  uint8_t version_ = 0;
};
