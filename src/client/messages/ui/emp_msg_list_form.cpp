/*
 * Runs the message list dialog. Each listing sends the date range, the own-messages flag, the
 * search condition and the page offset to the session, then rebuilds both the message grid and the
 * online-employee list from the reply. Search, paging, the timer and delete all end in
 * queryMessages, and MessagePaging keeps the page between calls. Adding, viewing and replying open
 * a TEmpMsgForm modally; a message sent or changed there is written straight into the grid rather
 * than listed again. Both grids keep each row's oid in a one-pixel ID column, which the actions
 * read back.
 */
#include "client/messages/ui/emp_msg_list_form.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/messages/message_condition.h"
#include "client/messages/message_text.h"
#include "client/messages/ui/emp_msg_form.h"
#include "client/messages/ui/message_list_columns.h"
#include "client/messages/ui/message_printing.h"
#include "client/messages/ui/message_window_texts.h"
#include "client/session/client_session.h"
#include "client/ui/action_panel.h"
#include "client/ui/client_help.h"
#include "client/ui/list_grid.h"
#include "client/ui/refusal_text.h"
#include "shared/ui/big5_text.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/ui/date_picker.h"

namespace {

// Builds a date box that starts at `value`; both ends of the search range in buildSearchPanel come
// from here.
QDateTimeEdit* datePicker(const QDateTime& value, QWidget* parent) {
  auto* picker = new DatePicker(parent);
  // After the date-only format, which would otherwise drop the time of day.
  picker->setDateTime(value);
  return picker;
}

// Rows from the server and rows added locally after sending both go through formatDate, so they
// show dates the same way.
QString shortDate(dbDateTime date) { return QString::fromStdString(formatDate(date)); }

}  // namespace

// Opens maximized; the 1024x700 size is what the window returns to when it is restored.
TEmpMsgListForm::TEmpMsgListForm(QWidget* owner, ClientSession& session) : QDialog(owner), session_(session) {
  setWindowTitle(QStringLiteral("信息列表"));
  setFont(formFont(16, false));
  resize(1024, 700);
  setWindowState(Qt::WindowMaximized);

  grid = new QTableWidget(this);
  // Row height 21 for messages, 20 for the online list; double-clicking a message views it, the
  // same as F3.
  setUpMessageListColumns(*grid, 21);
  connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { updateActionExecute(); });
  online = new QTableWidget(this);
  // The ID column is one pixel wide, so only names show, but onlineDblClick still reads the
  // receiver's oid from it.
  setUpListGrid(*online, {{QStringLiteral("ID"), 1}, {QStringLiteral("在線員工"), 100}}, 20);
  online->setFixedWidth(128);
  online->horizontalHeader()->setStretchLastSection(true);
  connect(online, &QTableWidget::cellDoubleClicked, this, [this](int row) { onlineDblClick(row); });

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  body->addWidget(grid, 1);
  body->addWidget(online);
  auto* whole = new QVBoxLayout(this);
  whole->setContentsMargins(0, 0, 0, 0);
  whole->setSpacing(0);
  whole->addWidget(buildActionPanel());
  whole->addWidget(buildSearchPanel());
  whole->addLayout(body, 1);
}

// The actions belong to the dialog, so their keys work even for updateAction, whose button is
// hidden below.
QWidget* TEmpMsgListForm::buildActionPanel() {
  insertAction = dialogAction(*this, QStringLiteral("加入 F2"), Qt::Key_F2);
  deleteAction = dialogAction(*this, QStringLiteral("刪除 F4"), Qt::Key_F4);
  printAction = dialogAction(*this, QStringLiteral("列印 F10"), Qt::Key_F10);
  closeAction = dialogAction(*this, QStringLiteral("關閉 Esc"), Qt::Key_Escape);
  updateAction = dialogAction(*this, QStringLiteral("檢視 F3"), Qt::Key_F3);
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  connect(insertAction, &QAction::triggered, this, &TEmpMsgListForm::insertActionExecute);
  connect(deleteAction, &QAction::triggered, this, &TEmpMsgListForm::deleteActionExecute);
  connect(printAction, &QAction::triggered, this, &TEmpMsgListForm::printActionExecute);
  // Esc closes with the cancel result, the same as reject().
  connect(closeAction, &QAction::triggered, this, [this] { done(ModalResult::cancel); });
  connect(updateAction, &QAction::triggered, this, &TEmpMsgListForm::updateActionExecute);
  connect(helpAction, &QAction::triggered, this, &TEmpMsgListForm::helpActionExecute);

  auto* panel = new ActionPanel(this);
  actionPanel = panel;
  insertButton = panel->add(insertAction);
  deleteButton = panel->add(deleteAction);
  printButton = panel->add(printAction);
  closeButton = panel->add(closeAction);
  updateButton = panel->add(updateAction);
  updateButton->hide();
  return actionPanel;
}

// Opened on a given day, the range runs from three days earlier at 0:00 to that day at 23:59:59.
QWidget* TEmpMsgListForm::buildSearchPanel() {
  auto* panel = new QWidget(this);
  // Two rows, so the panel fits a 1024-pixel screen: the search above, the
  // paging below.
  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(4, 2, 4, 4);
  rows->setSpacing(2);
  auto* row = new QHBoxLayout;
  auto* pagingRow = new QHBoxLayout;
  rows->addLayout(row);
  rows->addLayout(pagingRow);
  const QDate today = QDate::currentDate();
  fromDate = datePicker(today.addDays(-3).startOfDay(), panel);
  toDate = datePicker(QDateTime(today, QTime(23, 59, 59)), panel);
  message = new Big5LineEdit(panel);
  message->setFixedWidth(180);
  ownMsg = new QCheckBox(QStringLiteral("只列出自己有關的信息"), panel);
  searchButton = new QPushButton(QStringLiteral("尋找"), panel);
  previousButton = new QPushButton(QStringLiteral("上頁"), panel);
  nextButton = new QPushButton(QStringLiteral("下頁"), panel);
  // Paging stays off until the first listing tells MessagePaging how many rows there are.
  previousButton->setEnabled(false);
  nextButton->setEnabled(false);
  totalRecord = plainLabel(QString(), panel);
  displayRecord = plainLabel(QString(), panel);
  totalRecord->setMinimumWidth(90);
  displayRecord->setMinimumWidth(120);

  row->addWidget(plainLabel(QStringLiteral("日期由"), panel));
  row->addWidget(fromDate);
  row->addWidget(plainLabel(QStringLiteral("至"), panel));
  row->addWidget(toDate);
  row->addSpacing(10);
  row->addWidget(plainLabel(QStringLiteral("信息:"), panel));
  row->addWidget(message);
  row->addWidget(ownMsg);
  for (QPushButton* button : {searchButton, previousButton, nextButton}) {
    button->setFont(buttonFont());
    // With autoDefault off, Enter in the text box reaches messageEnter and does not also click a
    // button.
    button->setAutoDefault(false);
    button->setMinimumSize(70, 28);
    (button == searchButton ? row : pagingRow)->addWidget(button);
  }
  row->addStretch();
  pagingRow->addSpacing(10);
  pagingRow->addWidget(totalRecord);
  pagingRow->addWidget(displayRecord);
  pagingRow->addStretch();

  connect(searchButton, &QPushButton::clicked, this, &TEmpMsgListForm::searchButtonClick);
  connect(ownMsg, &QCheckBox::clicked, this, &TEmpMsgListForm::ownMsgClick);
  connect(message, &QLineEdit::returnPressed, this, &TEmpMsgListForm::messageEnter);
  connect(previousButton, &QPushButton::clicked, this, &TEmpMsgListForm::previousButtonClick);
  connect(nextButton, &QPushButton::clicked, this, &TEmpMsgListForm::nextButtonClick);
  return panel;
}

// Lists again each time the dialog is shown, not only the first time.
void TEmpMsgListForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  queryMessages();
}

void TEmpMsgListForm::queryMessages() {
  MessageListRequest request;
  const int32_t own = session_.currentEmployee.oid;
  // The checkbox's state travels only as the sign of the oid: employee 12 is sent as -12 when the
  // box is checked, and as 12 when it is not.
  request.employee = ownMsg->isChecked() ? -own : own;
  // Both ends go to the server as stamps; the range includes whatever times the pickers hold,
  // including the 23:59:59 end.
  request.sent = {toDbDateTime(fromDate->dateTime()).stamp, toDbDateTime(toDate->dateTime()).stamp};
  request.condition = searchCondition_;
  request.offset = paging_.offset();
  const std::optional<MessageListReply> answered = session_.listMessages(request);
  if (!answered) return;  // the session reports the lost connection; the rows stay
  const MessageListReply& reply = *answered;

  totalRecord->setText(QStringLiteral("總數: ") + QString::number(reply.total));
  // Both grids are cleared and refilled, so any selection or row index taken before this call no
  // longer holds.
  grid->setRowCount(0);
  for (const MessageListRow& row : reply.rows)
    addGridRow(*grid, {QString::fromStdString(row.oid), shortDate(dbDateTime(row.transDate)), fromBig5(row.from),
                       fromBig5(row.to), fromBig5(messageListLine(row.text))});
  fitMessageListNames(*grid);
  online->setRowCount(0);
  for (const OnlineEmployeeRow& row : reply.online)
    if (row.oid != std::to_string(own)) addGridRow(*online, {QString::fromStdString(row.oid), fromBig5(row.name)});
  if (online->rowCount() > 0) online->selectRow(0);

  // Page arithmetic and the button states come from the total and this page's row count, e.g.
  // total 45 with 20 rows shown.
  paging_.showed(reply.total, static_cast<int32_t>(reply.rows.size()));
  displayRecord->setText(QString::fromStdString(paging_.displayText()));
  nextButton->setEnabled(paging_.nextEnabled());
  previousButton->setEnabled(paging_.previousEnabled());
  // The grid is left without a current row, so view and delete ask the user to pick one again
  // after every reload.
  grid->clearSelection();
  grid->setCurrentItem(nullptr);
}

void TEmpMsgListForm::timerRefresh() {
  const QDateTime now = QDateTime::currentDateTime();
  // The end only ever moves later: a range end the user set past now is kept, and one ending
  // earlier moves to 23:59:59 today.
  if (toDate->dateTime() < now) toDate->setDateTime(QDateTime(now.date(), QTime(23, 59, 59)));
  queryMessages();
}

void TEmpMsgListForm::applySearchText() {
  const std::string condition = messageSearchCondition(message->big5Text());
  // Only a changed condition goes back to page one, so pressing Enter again with the same text
  // keeps the current page.
  if (condition != searchCondition_) paging_.firstPage();
  searchCondition_ = condition;
}

void TEmpMsgListForm::searchButtonClick() {
  applySearchText();
  // The search button and the own-messages box always go back to page one, whether or not the text
  // changed.
  paging_.firstPage();
  queryMessages();
}

void TEmpMsgListForm::ownMsgClick() { searchButtonClick(); }

void TEmpMsgListForm::messageEnter() {
  applySearchText();
  queryMessages();
  // Only the box is cleared; searchCondition_ stays, so the search stays in force for later pages
  // and timer reloads.
  message->clear();
}

void TEmpMsgListForm::previousButtonClick() {
  paging_.previousPage();
  queryMessages();
}

void TEmpMsgListForm::nextButtonClick() {
  paging_.nextPage();
  queryMessages();
}

void TEmpMsgListForm::sendFrom(TEmpMsgForm& form) {
  // After a refusal the same form opens again with what was typed; Cancel ends the loop and
  // nothing is sent.
  while (execModal(form) == ModalResult::ok) {
    EmpMsg record;
    form.fillRecord(record);
    record.from = dbReference<Employee>(session_.currentEmployee.oid);
    const RequestStatus sent = session_.insert(record);
    // On success sent.code holds the new oid, which becomes the ID of the new row placed at index
    // 0, with no listing from the server.
    if (sent.isNewOid()) {
      // The whole text, as typed; rows the server lists show their first line.
      addGridRow(*grid,
                 {QString::number(sent.code), shortDate(record.transDate), form.from->text(), form.to->text(),
                  form.message->toPlainText()},
                 0);
      fitMessageListNames(*grid);
      return;
    }
    showInfo(refusalText(sent, messageWindowText::cannotAdd), this);
  }
}

void TEmpMsgListForm::insertActionExecute() {
  // The same hidden-panel guard stands in onlineDblClick and deleteActionExecute, but not in view
  // or print.
  if (actionPanel->isHidden()) return;
  TEmpMsgForm form(this, session_);
  form.setDate(QDateTime::currentDateTime());
  form.from->setText(fromBig5(session_.employeeName));
  sendFrom(form);
}

void TEmpMsgListForm::onlineDblClick(int row) {
  // The row comes from the double-click signal and is checked against the current row count.
  if (actionPanel->isHidden() || row < 0 || row >= online->rowCount()) return;
  TEmpMsgForm form(this, session_);
  form.setDate(QDateTime::currentDateTime());
  form.from->setText(fromBig5(session_.employeeName));
  // Pre-fills the receiver with the clicked employee's oid from column 0 and name from column 1.
  form.toOid = gridRowOid(*online, row);
  form.to->setText(gridCell(*online, row, 1));
  sendFrom(form);
}

void TEmpMsgListForm::updateActionExecute() {
  const std::optional<int> row = selectedRowOrSay(*grid, messageWindowText::chooseRowFirst, this);
  if (!row) return;
  // Taken before any dialog: the timer may rebuild the grid meanwhile.
  const int oid = gridRowOid(*grid, *row);
  const QString sender = gridCell(*grid, *row, messageFromColumn);
  const QString receiver = gridCell(*grid, *row, messageToColumn);
  EmpMsg record;
  // The record is fetched fresh from the server rather than read from the grid, whose text cell
  // may hold only a first line.
  if (!session_.get(oid, record).isDone()) {
    showInfo(messageWindowText::cannotOpen, this);
    return;
  }
  TEmpMsgForm form(this, session_);
  form.from->setText(sender);
  form.to->setText(receiver);
  form.fillForm(record);
  // A message from someone else opens read-only; only the sender's own messages can be edited.
  if (record.from.getOid() != session_.currentEmployee.oid) {
    form.showForReading();
    if (execModal(form) != ModalResult::ok) return;
    // Answering turns the same form into a new message to the original sender, and sendFrom
    // inserts it as a new record.
    form.turnIntoReply(fromBig5(session_.employeeName), sender, record.from.getOid());
    sendFrom(form);
    return;
  }
  // `record` is reused on every retry, so fillRecord writes over what was sent last time.
  while (execModal(form) == ModalResult::ok) {
    form.fillRecord(record);
    record.from = dbReference<Employee>(session_.currentEmployee.oid);
    const RequestStatus changed = session_.update(oid, record);
    // A conflict ends editing at once, with no retry; other refusals show their text and reopen
    // the form.
    if (changed.is(RequestStatus::conflict)) {
      showInfo(messageWindowText::changedMeanwhile, this);
      return;
    }
    if (changed.isDone()) {
      // The row is looked up by oid again, because a timer reload may have moved it or left it off
      // the page; if it is gone, nothing in the grid changes.
      if (const std::optional<int> shown = gridRowOfOid(*grid, oid)) {
        setGridCell(*grid, *shown, messageToColumn, form.to->text());
        setGridCell(*grid, *shown, messageTextColumn, form.message->toPlainText());
        fitMessageListNames(*grid);
      }
      return;
    }
    showInfo(refusalText(changed, messageWindowText::cannotChange), this);
  }
}

void TEmpMsgListForm::deleteActionExecute() {
  if (actionPanel->isHidden()) return;
  const std::optional<int> row = selectedRowOrSay(*grid, messageWindowText::chooseRowFirst, this);
  if (!row) return;
  // Taken before the question: the timer may rebuild the grid while it shows.
  const int oid = gridRowOid(*grid, *row);
  const QString receiver = gridCell(*grid, *row, messageToColumn);
  if (!confirmYesNo(messageWindowText::askDelete(receiver), this)) return;
  const RequestStatus status = session_.removeMessage(oid);
  if (status.isDone()) {
    // The list is fetched again from page one, since removing a row shifts every page after it.
    paging_.firstPage();
    queryMessages();
    return;
  }
  showInfo(refusalText(status, messageWindowText::cannotDelete(receiver)), this);
}

void TEmpMsgListForm::printActionExecute() {
  if (grid->rowCount() == 0) {
    showInfo(messageWindowText::nothingToPrint, this);
    return;
  }
  // Prints the rows on screen, which is only the current page.
  printMessageList(*this, *grid, fromBig5(session_.printHeading));
}

// Opens the help page for messages.
void TEmpMsgListForm::helpActionExecute() { openClientHelp(QStringLiteral("message.htm")); }
