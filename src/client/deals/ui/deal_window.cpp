/*
 * Builds what every deal window shares. Data controls start read-only and silver, there is an
 * event grid, and a bottom panel of action buttons. The window also handles tab order, focus and
 * Enter. A derived window places its fields with addField, calls setFieldOrder, and calls
 * finishLayout last. Every action ends with done() and a modal result for the opener. Save passes
 * only while the save button is visible and the amount reads as a number; previous and next pass
 * only while their buttons are visible.
 */
#include "client/deals/ui/deal_window.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/deals/deal_amount_check.h"
#include "client/deals/ui/deal_messages.h"
#include "client/session/client_session.h"
#include "client/ui/big5_memo.h"
#include "client/ui/client_help.h"
#include "client/ui/list_window.h"
#include "client/ui/typed_entries.h"
#include "platform/big5.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_results.h"
#include "shared/ui/date_picker.h"

namespace {

// makeEditable swaps a control from the silver style to the white one.
const QString silverStyle = QStringLiteral("background-color: rgb(192, 192, 192);");
const QString whiteStyle = QStringLiteral("background-color: rgb(255, 255, 255);");

QString fromBig5Text(const std::string& text) { return QString::fromStdString(big5ToUtf8(text)); }

// Auto-default is off so that Enter does not fall through to a default button; keyPressEvent
// presses only the focused one.
QPushButton* panelButton(QAction* action, QWidget* panel) {
  QPushButton* button = actionButton(action, panel);
  button->setFixedHeight(34);
  button->setAutoDefault(false);
  return button;
}

// An edit or memo that is not read-only, or an enabled date picker.
bool takesTyping(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return !edit->isReadOnly();
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return !memo->isReadOnly();
  // A date picker counts only when enabled, because makeEditable enables it rather than clearing a
  // read-only flag.
  return qobject_cast<const QDateTimeEdit*>(control) && control->isEnabled();
}

}  // namespace

Big5LineEdit* silverEdit(QWidget* parent, bool upperCase) {
  auto* edit = new Big5LineEdit(parent, upperCase);
  edit->setReadOnly(true);
  edit->setStyleSheet(silverStyle);
  return edit;
}

Big5Memo* silverMemo(QWidget* parent) {
  auto* memo = new Big5Memo(parent);
  memo->setReadOnly(true);
  memo->setStyleSheet(silverStyle);
  return memo;
}

QDateTimeEdit* datePicker(QWidget* parent) {
  // Date only on screen; the time of day stays in the value.
  auto* picker = new DatePicker(parent);
  // Starts at the current moment and disabled; makeEditable is what enables it.
  picker->setDateTime(QDateTime::currentDateTime());
  picker->setEnabled(false);
  picker->setStyleSheet(silverStyle);
  return picker;
}

void DealWindow::makeEditable(QWidget* control) {
  // A control that is neither a line edit nor a memo, such as the date picker, is enabled instead,
  // and takesTyping checks exactly that.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setReadOnly(false);
  else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) memo->setReadOnly(false);
  else control->setEnabled(true);
  restyleKeepingFont(*control, whiteStyle);
}

DealWindow::DealWindow(ClientSession& session, QWidget* owner, const QString& caption)
    : QDialog(owner), session(&session) {
  setWindowTitle(caption);
  keepsTypedEntries(*this);
  setFont(formFont(15, false));
  resize(1022, 738);
  // The window is maximized only on a screen of exactly 1024 by 768, where the 1022 by 738 size
  // nearly fills it; any other screen keeps that fixed size.
  if (const QScreen* screen = this->screen(); screen && screen->size() == QSize(1024, 768))
    setWindowState(windowState() | Qt::WindowMaximized);

  body = new QWidget(this);
  district = silverEdit(body, false);
  building = silverEdit(body, false);
  floor = silverEdit(body, false);
  unit = silverEdit(body, false);
  createEmployee = silverEdit(body, false);
  transDate = datePicker(body);
  // eventFilter watches the date picker so that Enter moves to the next control.
  transDate->installEventFilter(this);
  price = silverEdit(body, false);
  price->setAlignment(Qt::AlignRight);
  agent = silverEdit(body, true);
  sell = silverEdit(body, true);
  buy = silverEdit(body, true);
  remark = silverMemo(body);
  // The label and memo share one panel, so prepareShared can hide the whole mandate with a single
  // hide().
  bookPanel = new QWidget(body);
  book = silverMemo(bookPanel);
  auto* bookRow = new QHBoxLayout(bookPanel);
  bookRow->setContentsMargins(0, 0, 0, 0);
  bookRow->addWidget(plainLabel(QStringLiteral("委託書:"), bookPanel), 0, Qt::AlignTop);
  bookRow->addWidget(book, 1);

  // The fifth column, "T", is eventStampColumn and is hidden below; it carries the seconds that
  // eventGridDblClick turns back into a dbDateTime.
  eventGrid = makeListGrid(body,
                           {{QStringLiteral("ID"), 1}, {QStringLiteral("日期"), 80}, {QStringLiteral("員工"), 100},
                            {QStringLiteral("摘要"), 300}, {QStringLiteral("T"), 0}},
                           18);
  eventGrid->setFont(formFont(13, false));
  eventGrid->setColumnHidden(eventStampColumn, true);
  eventGrid->horizontalHeader()->setStretchLastSection(true);
  connect(eventGrid, &QTableWidget::cellDoubleClicked, this, &DealWindow::eventGridDblClick);
  // Moving through the grid puts the row's summary into the bottom panel's description label.
  connect(eventGrid, &QTableWidget::currentCellChanged, this, [this](int row) { eventGridSelectCell(row); });

  fields = new QGridLayout();
  fields->setHorizontalSpacing(6);
  fields->setVerticalSpacing(4);

  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  prevAction = dialogAction(*this, QStringLiteral("上個 F5"), Qt::Key_F5);
  nextAction = dialogAction(*this, QStringLiteral("下個 F6"), Qt::Key_F6);
  saveAction = dialogAction(*this, QStringLiteral("儲存 F4"), Qt::Key_F4);
  saveAction->setToolTip(QStringLiteral("儲存資料"));
  cancelAction = dialogAction(*this, QStringLiteral("關閉 Esc"), Qt::Key_Escape);
  connect(helpAction, &QAction::triggered, this, &DealWindow::helpActionExecute);
  connect(prevAction, &QAction::triggered, this, &DealWindow::prevActionExecute);
  connect(nextAction, &QAction::triggered, this, &DealWindow::nextActionExecute);
  connect(saveAction, &QAction::triggered, this, &DealWindow::saveActionExecute);
  connect(cancelAction, &QAction::triggered, this, &DealWindow::cancelActionExecute);
  // Runs after the actions exist, because every panel button is made from one of them.
  buildBottomPanel();
}

void DealWindow::buildBottomPanel() {
  bottomPanel_ = new QWidget(this);
  auto* row = new QHBoxLayout(bottomPanel_);
  row->setContentsMargins(8, 4, 8, 6);
  helpButton = panelButton(helpAction, bottomPanel_);
  propertyButton = new QPushButton(QStringLiteral("樓盤"), bottomPanel_);
  propertyButton->setFont(buttonFont());
  propertyButton->setFixedHeight(34);
  propertyButton->setAutoDefault(false);
  propertyButton->hide();
  previousButton = panelButton(prevAction, bottomPanel_);
  nextButton = panelButton(nextAction, bottomPanel_);
  description = plainLabel(QStringLiteral("摘要:"), bottomPanel_);
  description->setMinimumWidth(300);
  saveButton = panelButton(saveAction, bottomPanel_);
  // Stays hidden until prepareShared shows it.
  saveButton->hide();
  cancelButton = panelButton(cancelAction, bottomPanel_);
  // Help, property, previous and next sit on the left; the description stretches; save and close
  // sit on the right.
  for (QPushButton* button : {helpButton, propertyButton, previousButton, nextButton}) {
    button->setFixedWidth(100);
    row->addWidget(button);
  }
  row->addWidget(description, 1);
  for (QPushButton* button : {saveButton, cancelButton}) {
    button->setFixedWidth(100);
    row->addWidget(button);
  }
  connect(propertyButton, &QPushButton::clicked, this, &DealWindow::propertyButtonClick);
}

void DealWindow::finishLayout() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The body takes all spare height (stretch 1), and the bottom panel keeps only its own height.
  column->addWidget(body, 1);
  column->addWidget(bottomPanel_);
}

void DealWindow::showEvents(const std::vector<EventEntry>& events) {
  // Dropping to zero rows first discards every item of the previous deal's events before the new
  // rows are made.
  eventGrid->setRowCount(0);
  eventGrid->setRowCount(static_cast<int>(events.size()));
  for (int r = 0; r < static_cast<int>(events.size()); ++r) {
    const EventEntry& entry = events[static_cast<std::size_t>(r)];
    // The cell order follows the grid's columns: oid, formatted date, employee name and
    // description converted from Big5, then the stamp's seconds for the hidden column.
    const QString cells[] = {QString::number(entry.oid), QString::fromStdString(formatDate(entry.event.transDate)),
                             fromBig5Text(entry.employeeName), fromBig5Text(entry.event.description),
                             QString::number(entry.event.transDate.getStamp())};
    for (int c = 0; c < 5; ++c) eventGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

void DealWindow::showCreator(dbReference<Employee> creator) {
  // The reference is stored before the null check, so a null creator still replaces the old one
  // while the name edit keeps whatever text it had.
  createEmployeeRef = creator;
  if (creator.isNull()) return;
  Employee employee;
  if (session->get(creator.getOid(), employee).isDone()) createEmployee->setBig5Text(employee.name);
}

bool DealWindow::amountAcceptable() {
  const std::string text = price->big5Text();
  // Every result of checkDealAmount other than notNumber passes. The amount is checked as Big5,
  // but the message shows it as it appears on screen.
  if (checkDealAmount(text) != DealAmountCheck::notNumber) return true;
  showInfo(dealMessage::notANumber(price->text()), this);
  price->setFocus();
  price->selectAll();  // what the user types next replaces the refused amount
  return false;
}

void DealWindow::saveActionExecute() {
  // A refused amount keeps the window open with the price focused and selected.
  if (saveButton->isHidden() || !amountAcceptable()) return;
  done(ModalResult::ok);
}

void DealWindow::cancelActionExecute() { done(ModalResult::cancel); }
// Escape and the title-bar close both end with the same cancel result as the close button, not
// QDialog's own rejected code.
void DealWindow::reject() { done(ModalResult::cancel); }

// F5 and F6 do nothing while their buttons are hidden (first or last deal).
void DealWindow::prevActionExecute() {
  if (!previousButton->isHidden()) done(ModalResult::previous);
}

void DealWindow::nextActionExecute() {
  if (!nextButton->isHidden()) done(ModalResult::next);
}

void DealWindow::helpActionExecute() { openClientHelp(QStringLiteral("history.htm")); }

void DealWindow::eventGridDblClick() {
  const int r = selectedDataRow(*eventGrid);
  // Nothing happens when no row is selected or the opener set no event viewer.
  if (r < 0 || !viewers.showEvent) return;
  const dbDateTime stamp(cellText(*eventGrid, r, eventStampColumn).toInt());
  viewers.showEvent(*this, ShownEvent{stamp, cellText(*eventGrid, r, 2), cellText(*eventGrid, r, 3)});
}

void DealWindow::eventGridSelectCell(int row) {
  // The range check is needed because the current cell can become -1, for example while showEvents
  // empties the grid.
  if (row >= 0 && row < eventGrid->rowCount()) description->setText(cellText(*eventGrid, row, 3));
}

void DealWindow::propertyButtonClick() {
  // Both a property reference and an opener-supplied viewer are needed; the district and building
  // go along as shown.
  if (propertyRef.isNull() || !viewers.showProperty) return;
  viewers.showProperty(*this, *session, propertyRef.getOid(), district->text(), building->text());
}

bool DealWindow::eventFilter(QObject* watched, QEvent* event) {
  // Enter in a date picker moves on to the next control.
  if (isEnterPress(event) && qobject_cast<QDateTimeEdit*>(watched)) {
    focusNextChild();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void DealWindow::keyPressEvent(QKeyEvent* event) {
  if (pressFocusedButton(*this, event)) return;
  QDialog::keyPressEvent(event);
}

void DealWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring on the owner is repeated on every show.
  centreOnOwner(*this);
  // Not the read-only place of the deal at the top: typing goes where it
  // can change something.
  if (QWidget* first = firstFieldToType()) first->setFocus(Qt::TabFocusReason);
}

void DealWindow::setFieldOrder(std::initializer_list<QWidget*> order) {
  fieldOrder_.assign(order);
  std::vector<QWidget*> chain = fieldOrder_;
  // The six bottom buttons always follow the fields. With three fields the chain holds nine
  // widgets and gets eight setTabOrderOf calls.
  for (QWidget* button : {helpButton, propertyButton, previousButton, nextButton, saveButton, cancelButton})
    chain.push_back(button);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) setTabOrderOf(*this, chain[i], chain[i + 1]);
}

QWidget* DealWindow::firstFieldToType() const {
  // isVisibleTo skips fields hidden inside this window, such as the mandate memo when bookPanel is
  // hidden. Read-only fields are skipped too.
  for (QWidget* field : fieldOrder_)
    if (field->isVisibleTo(this) && takesTyping(field)) return field;
  // When every field is read-only, focus still goes to the first field; it is nullptr only before
  // setFieldOrder has been called.
  return fieldOrder_.empty() ? nullptr : fieldOrder_.front();
}

void DealWindow::addField(int row, int column, const QString& label, QWidget* control, int span) {
  // Each logical column takes two grid columns. With column 1 and span 2, the label goes to grid
  // column 2 and the control starts at column 3 and spans 3 columns, covering the next logical
  // column's label and control.
  fields->addWidget(plainLabel(label, body), row, column * 2, Qt::AlignRight | Qt::AlignVCenter);
  fields->addWidget(control, row, column * 2 + 1, 1, span * 2 - 1);
}
