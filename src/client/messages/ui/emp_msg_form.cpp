/*
 * A dialog for writing, reading and answering one employee message. The constructor builds the
 * read-only head boxes, the memo and four buttons, three of them tied to the Esc, F10 and F4
 * actions. Callers fill it from a record with fillForm, may switch it to reading with
 * showForReading, and read the result back with fillRecord. Which buttons are hidden decides its
 * behaviour: showEvent shows the employee picker only while saving is possible, and save and print
 * do nothing while their buttons are hidden. The recipient is held as an oid in toOid, which the
 * picker, a record or a reply sets.
 */
#include "client/messages/ui/emp_msg_form.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include "client/messages/message_text.h"
#include "client/messages/ui/message_printing.h"
#include "client/messages/ui/message_window_texts.h"
#include "client/session/client_session.h"
#include "client/ui/client_help.h"
#include "client/ui/typed_entries.h"
#include "shared/ui/big5_text.h"
#include "client/staff/ui/employee_list_form.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/ui/date_picker.h"

TEmpMsgForm::TEmpMsgForm(QWidget* owner, ClientSession& session) : QDialog(owner), session_(session) {
  setWindowTitle(QStringLiteral("員工信息"));
  keepsTypedEntries(*this);
  setFont(formFont(16, false));
  resize(800, 600);

  from = new QLineEdit(this);
  from->setReadOnly(true);
  to = new QLineEdit(QStringLiteral("所有"), this);
  to->setReadOnly(true);
  searchButton = new QPushButton(QStringLiteral("選擇員工"), this);
  searchButton->setFont(buttonFont());
  searchButton->setAutoDefault(false);
  connect(searchButton, &QPushButton::clicked, this, &TEmpMsgForm::searchButtonClick);
  transDate = new DatePicker(this);
  // The date box is disabled and the time box read-only, so the date and time change only through
  // setDate.
  transDate->setEnabled(false);
  transTime = new QLineEdit(QStringLiteral("00:00"), this);
  transTime->setReadOnly(true);
  transTime->setFixedWidth(80);
  message = new QPlainTextEdit(this);
  // Tab moves on to the buttons, as in every other memo of the client.
  message->setTabChangesFocus(true);

  cancelAction = dialogAction(*this, QStringLiteral("取消 Esc"), Qt::Key_Escape);
  printAction = dialogAction(*this, QStringLiteral("列印 F10"), Qt::Key_F10);
  saveAction = dialogAction(*this, QStringLiteral("儲存 F4"), Qt::Key_F4);
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  connect(cancelAction, &QAction::triggered, this, &TEmpMsgForm::cancelActionExecute);
  connect(printAction, &QAction::triggered, this, &TEmpMsgForm::printActionExecute);
  connect(saveAction, &QAction::triggered, this, &TEmpMsgForm::saveActionExecute);
  connect(helpAction, &QAction::triggered, this, &TEmpMsgForm::helpActionExecute);
  cancelButton = actionButton(cancelAction, this);
  printButton = actionButton(printAction, this);
  replyButton = new QPushButton(QStringLiteral("回覆"), this);
  replyButton->setFont(buttonFont());
  replyButton->hide();
  connect(replyButton, &QPushButton::clicked, this, &TEmpMsgForm::replyButtonClick);
  saveButton = actionButton(saveAction, this);

  auto* head = new QGridLayout;
  head->addWidget(plainLabel(QStringLiteral("由員工:"), this), 0, 0);
  head->addWidget(from, 0, 1);
  head->addWidget(plainLabel(QStringLiteral("至員工:"), this), 1, 0);
  head->addWidget(to, 1, 1);
  head->addWidget(searchButton, 1, 2);
  head->addWidget(plainLabel(QStringLiteral("日期:"), this), 2, 0);
  auto* when = new QHBoxLayout;
  when->addWidget(transDate);
  when->addSpacing(20);
  when->addWidget(plainLabel(QStringLiteral("時間:"), this));
  when->addWidget(transTime);
  when->addStretch();
  head->addLayout(when, 2, 1, 1, 2);
  head->addWidget(plainLabel(QStringLiteral("信息:"), this), 3, 0, Qt::AlignTop);
  // Column 3 holds no widget, so stretching it keeps columns 0 to 2 at their size and gives the
  // spare width to the right.
  head->setColumnStretch(3, 1);
  from->setFixedWidth(300);
  to->setFixedWidth(300);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Auto-default is off on every button, so Enter does not fall on a default button; keyPressEvent
  // gives pressFocusedButton the key first.
  for (QPushButton* button : {cancelButton, printButton, replyButton, saveButton}) {
    button->setAutoDefault(false);
    button->setMinimumSize(110, 34);
    buttons->addWidget(button);
  }
  auto* whole = new QVBoxLayout(this);
  whole->addLayout(head);
  whole->addWidget(message, 1);
  whole->addLayout(buttons);
  placeOnScreen();
}

void TEmpMsgForm::placeOnScreen() {
  const QScreen* screen = this->screen();
  // A screen of exactly 800x600 gets the dialog maximized, since the 800x600 window would cover it
  // anyway; the window is centred either way.
  if (screen && screen->size() == QSize(800, 600)) setWindowState(Qt::WindowMaximized);
  centreOnScreen(*this);
}

void TEmpMsgForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The picker button follows the save button: it shows while composing or replying and hides
  // while reading. A visible print button relabels cancel as "退出".
  searchButton->setVisible(!saveButton->isHidden());
  if (!printButton->isHidden()) cancelButton->setText(QStringLiteral("退出"));
  // The boxes above the text are read-only: the user starts in the text,
  // to write it or to read it.
  message->setFocus(Qt::OtherFocusReason);
}

void TEmpMsgForm::keyPressEvent(QKeyEvent* event) {
  if (pressFocusedButton(*this, event)) return;
  QDialog::keyPressEvent(event);
}

void TEmpMsgForm::setDate(const QDateTime& when) {
  transDate->setDateTime(when);
  // The time text comes from the same moment, through its database form.
  transTime->setText(QString::fromStdString(formatTimeOfDay(toDbDateTime(when))));
}

void TEmpMsgForm::fillForm(const EmpMsg& record) {
  setDate(toTDateTime(record.transDate));
  // The stored text is decoded from Big5 and its CR LF ends become LF for the memo.
  message->setPlainText(fromBig5(messageTextForMemo(record.message)));
  toOid = record.to.getOid();
  // The version read here is written back unchanged by fillRecord.
  version_ = record.version;
}

void TEmpMsgForm::fillRecord(EmpMsg& record) const {
  record.transDate = toDbDateTime(transDate->dateTime());
  // Big5 has no trail byte of CR or LF, so line ends are set on the Big5 text.
  record.message = messageTextForWire(toBig5(message->toPlainText()).value_or(std::string()));
  record.to = dbReference<Employee>(toOid);
  record.version = version_;
}

void TEmpMsgForm::showForReading() {
  saveButton->hide();
  replyButton->show();
  message->setReadOnly(true);
}

void TEmpMsgForm::turnIntoReply(const QString& ownName, const QString& senderName, int32_t senderOid) {
  setDate(QDateTime::currentDateTime());
  from->setText(ownName);
  to->setText(senderName);
  toOid = senderOid;
  message->setReadOnly(false);
  // The header goes above the answered text. Example: sender "A" and text "hi" give "\n", 30
  // dashes, "\n回覆 A 以下的信息:\nhi". toStdString and fromStdString both use UTF-8, so the round trip
  // keeps the Chinese.
  message->setPlainText(QString::fromStdString(
      replyMemo(senderName.toStdString(), message->toPlainText().toStdString())));
  // The caret goes to the empty first line, so the agent types above the quoted part.
  QTextCursor caret = message->textCursor();
  caret.movePosition(QTextCursor::Start);
  message->setTextCursor(caret);
  saveButton->show();
  replyButton->hide();
}

void TEmpMsgForm::saveActionExecute() {
  // F4 reaches this through the dialog's action even while the button is hidden, so the hidden
  // button is what blocks saving while reading.
  if (saveButton->isHidden()) return;
  // A blank text is refused first, then a text with characters Big5 cannot hold. Each refusal puts
  // focus back in the memo and leaves the dialog open.
  if (message->toPlainText().trimmed().isEmpty()) {
    showInfo(messageWindowText::enterMessage, this);
    message->setFocus();
    return;
  }
  if (!toBig5(message->toPlainText())) {
    showInfo(messageWindowText::messageNotStorable, this);
    message->setFocus();
    return;
  }
  done(ModalResult::ok);
}

void TEmpMsgForm::searchButtonClick() {
  TEmployeeListForm picker(this, session_);
  picker.actionPanel->hide();
  const int result = execModal(picker);
  // The recipient changes only when the picker closes with ok and has an employee picked;
  // cancelling keeps the previous one.
  if (const std::optional<PickedEmployee> picked = picker.pickedEmployee(); picked && result == ModalResult::ok) {
    toOid = picked->oid;
    to->setText(picked->name);
  }
  // What the agent types next is the message, not a press of this button.
  message->setFocus();
}

void TEmpMsgForm::printActionExecute() {
  // The F10 action also works while the button is hidden, so the check is needed here too.
  if (printButton->isHidden()) return;
  printMessageForm(*this, fromBig5(session_.printHeading));
}

void TEmpMsgForm::helpActionExecute() { openClientHelp(QStringLiteral("message.htm")); }
