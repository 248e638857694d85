/*
 * Builds the two dialogs that collect a new deal's data: NewDealDialog lays a field grid on a body
 * widget and makes the shared date, amount and party controls. TDealForm and TRentDealForm place
 * those controls and their own, then copy them into a History or a Rent with fillRecord.
 * acceptable() gates the save on the amount check, and the dialog's event filter turns Enter in
 * any date picker into a move to the next control.
 */
#include "client/deals/ui/new_deal_dialogs.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "client/deals/deal_amount_check.h"
#include "client/deals/ui/deal_messages.h"
#include "shared/format/number_parsing.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/date_picker.h"

namespace {

// The body stops this many pixels short of the dialog's height, leaving the strip below it to
// RecordEditDialog.
constexpr int bottomPanelHeight = 56;

// Pairs a right-aligned label with its control: field column c uses grid columns 2c and 2c+1, and
// a span of 2 stretches the control over 3 grid columns. For example, column 0 with span 2 puts
// the label in column 0 and the control across columns 1 to 3.
void addField(QGridLayout& fields, int row, int column, const QString& label, QWidget* control, int span = 1) {
  fields.addWidget(plainLabel(label, control->parentWidget()), row, column * 2, Qt::AlignRight | Qt::AlignVCenter);
  fields.addWidget(control, row, column * 2 + 1, 1, span * 2 - 1);
}

}  // namespace

NewDealDialog::NewDealDialog(QWidget* owner, const QString& caption, QSize size)
    : RecordEditDialog(owner, caption, size, QStringLiteral("insert.htm")) {
  auto* body = new QWidget(this);
  body->setGeometry(0, 0, size.width(), size.height() - bottomPanelHeight);
  // The grid must exist before any date picker is made, since newDatePicker takes its parent from
  // the grid's widget.
  fields = new QGridLayout(body);
  fields->setContentsMargins(16, 16, 16, 8);
  fields->setVerticalSpacing(10);
  transDate = newDatePicker(QDateTime::currentDateTime());
  price = new Big5LineEdit(body);
  // The amount starts as "0", which acceptable() refuses as not yet entered.
  price->setText(QStringLiteral("0"));
  price->setAlignment(Qt::AlignRight);
  sell = new Big5LineEdit(body, true);
  buy = new Big5LineEdit(body, true);
  agent = new Big5LineEdit(body, true);
}

// The picker's parent is the grid's body, and this dialog filters its events so Enter moves on to
// the next control.
QDateTimeEdit* NewDealDialog::newDatePicker(const QDateTime& value) {
  auto* picker = new DatePicker(fields->parentWidget());
  // The value goes in after the date-only format, which would otherwise cut
  // it to midnight: the deal keeps the time of day it was entered at.
  picker->setDateTime(value);
  picker->installEventFilter(this);
  return picker;
}

// Only an accepted amount lets the save go on. A zero or non-numeric amount shows its own message,
// and focus returns to the amount field.
bool NewDealDialog::acceptable() {
  switch (checkDealAmount(price->big5Text())) {
    case DealAmountCheck::accepted: return true;
    case DealAmountCheck::zero: showInfo(dealMessage::enterAmount, this); break;
    case DealAmountCheck::notNumber: showInfo(dealMessage::notANumber(price->text()), this); break;
  }
  price->setFocus();
  price->selectAll();  // what the user types next replaces the refused amount
  return false;
}

// Parses the same text that checkDealAmount accepted in acceptable().
float NewDealDialog::amount() const { return static_cast<float>(stripCommasToFloat(price->big5Text())); }

bool NewDealDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in a date picker moves on to the next control.
  if (isEnterPress(event) && qobject_cast<QDateTimeEdit*>(watched)) {
    focusNextChild();
    return true;
  }
  // Every other event, and Enter outside a date picker, goes on to RecordEditDialog.
  return RecordEditDialog::eventFilter(watched, event);
}

TDealForm::TDealForm(QWidget* owner) : NewDealDialog(owner, QStringLiteral("成交資料"), QSize(689, 328)) {
  addField(*fields, 0, 0, QStringLiteral("成交日期:"), transDate);
  addField(*fields, 0, 1, QStringLiteral("成交金額 (萬):"), price);
  addField(*fields, 1, 0, QStringLiteral("賣方:"), sell);
  addField(*fields, 1, 1, QStringLiteral("買方:"), buy);
  // The agent spans both field columns of row 2.
  addField(*fields, 2, 0, QStringLiteral("地產:"), agent, 2);
  // Row 3 takes the spare height, keeping the fields packed at the top.
  fields->setRowStretch(3, 1);
  setTabOrderOf(*this, transDate, price);
  setTabOrderOf(*this, price, sell);
  setTabOrderOf(*this, sell, buy);
  setTabOrderOf(*this, buy, agent);
  // The tab chain runs through the fields in screen order and ends at the save button.
  setTabOrderOf(*this, agent, saveButton);
}

// transDate goes through toDbDateTime with the time of day kept; the amount is read through
// amount().
void TDealForm::fillRecord(History& record) const {
  record.transDate = toDbDateTime(transDate->dateTime());
  record.agent = agent->big5Text();
  record.sell = sell->big5Text();
  record.buy = buy->big5Text();
  record.price = amount();
}

TRentDealForm::TRentDealForm(QWidget* owner)
    : NewDealDialog(owner, QStringLiteral("出租成交資料"), QSize(954, 448)) {
  QWidget* body = fields->parentWidget();
  const QDateTime now = QDateTime::currentDateTime();
  rentFrom = newDatePicker(now);
  // The rent end starts one year after the rent start, both taken from a single reading of the
  // clock.
  rentTo = newDatePicker(now.addDays(365));
  info = new Big5LineEdit(body, true);
  contact = new Big5LineEdit(body, true);
  tel = new Big5LineEdit(body, true);
  addField(*fields, 0, 0, QStringLiteral("成交日期:"), transDate);
  addField(*fields, 0, 1, QStringLiteral("租金 (千):"), price);
  addField(*fields, 1, 0, QStringLiteral("出租日期:"), rentFrom);
  addField(*fields, 1, 1, QStringLiteral("至"), rentTo);
  addField(*fields, 2, 0, QStringLiteral("業主:"), sell);
  addField(*fields, 2, 1, QStringLiteral("租客:"), buy);
  addField(*fields, 3, 0, QStringLiteral("地產:"), agent, 2);
  addField(*fields, 4, 0, QStringLiteral("出租資料:"), info, 2);
  addField(*fields, 5, 0, QStringLiteral("聯絡人:"), contact);
  addField(*fields, 5, 1, QStringLiteral("電話:"), tel);
  fields->setRowStretch(6, 1);
  // Each control is chained to the one after it: 11 entries give 10 tab-order links, from
  // transDate through to the save button.
  QWidget* order[] = {transDate, price, rentFrom, rentTo, sell, buy, agent, info, contact, tel, saveButton};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrderOf(*this, order[i], order[i + 1]);
}

// remark and book are cleared, so a reused Rent carries no text from an earlier deal in them.
void TRentDealForm::fillRecord(Rent& record) const {
  record.transDate = toDbDateTime(transDate->dateTime());
  record.rentFrom = toDbDateTime(rentFrom->dateTime());
  record.rentTo = toDbDateTime(rentTo->dateTime());
  record.agent = agent->big5Text();
  record.info = info->big5Text();
  record.contact = contact->big5Text();
  record.tel = tel->big5Text();
  record.buy = buy->big5Text();
  record.sell = sell->big5Text();
  record.remark.clear();
  record.book.clear();
  record.price = amount();
}
