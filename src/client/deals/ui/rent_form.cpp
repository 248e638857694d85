/*
 * Builds the rent window on DealWindow's body and field grid, with rent dates, details, a contact,
 * memos and the event grid. showDeal gets the deal and its events in one request, fills the
 * caller's Rent and the window, and fillForm copies that record into the controls. fillRecord
 * later writes the controls back over a record, so the caller keeps the fetched record and passes
 * it in again to save.
 */
#include "client/deals/ui/rent_form.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/deals/deal_amounts.h"
#include "client/session/client_session.h"
#include "client/ui/big5_memo.h"
#include "shared/format/number_parsing.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/form_building.h"

TRentForm::TRentForm(ClientSession& session, QWidget* owner)
    : DealWindow(session, owner, QStringLiteral("樓盤出租記錄")) {
  rentFrom = datePicker(body);
  rentTo = datePicker(body);
  // Only a default for an empty window; fillForm overwrites both dates with the deal's own.
  rentTo->setDateTime(QDateTime::currentDateTime().addDays(365));
  // The window's event filter watches both pickers.
  for (QDateTimeEdit* picker : {rentFrom, rentTo}) picker->installEventFilter(this);
  info = silverEdit(body, true);
  contact = silverEdit(body, true);
  tel = silverEdit(body, true);

  addField(0, 0, QStringLiteral("地區:"), district);
  addField(0, 1, QStringLiteral("樓盤:"), building);
  addField(1, 0, QStringLiteral("層數:"), floor);
  addField(1, 1, QStringLiteral("單位:"), unit);
  addField(2, 0, QStringLiteral("更改員工:"), createEmployee);
  addField(2, 1, QStringLiteral("成交日期:"), transDate);
  addField(3, 0, QStringLiteral("出租日期:"), rentFrom);
  addField(3, 1, QStringLiteral("至"), rentTo);
  addField(4, 0, QStringLiteral("租金 (千):"), price);
  addField(4, 1, QStringLiteral("地產:"), agent);
  addField(5, 0, QStringLiteral("業主:"), sell);
  addField(5, 1, QStringLiteral("租客:"), buy);
  // The rent details span both field columns of row 6.
  addField(6, 0, QStringLiteral("出租資料:"), info, 2);
  addField(7, 0, QStringLiteral("聯絡人:"), contact);
  addField(7, 1, QStringLiteral("電話:"), tel);
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);

  auto* memos = new QGridLayout();
  memos->addWidget(plainLabel(QStringLiteral("備註:"), body), 0, 0, Qt::AlignRight | Qt::AlignTop);
  memos->addWidget(remark, 0, 1);
  memos->addWidget(bookPanel, 1, 0, 1, 2);

  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 10, 10, 4);
  column->addLayout(fields);
  column->addLayout(memos, 3);
  column->addWidget(plainLabel(QStringLiteral("事項:"), body));
  column->addWidget(eventGrid, 2);
  finishLayout();
  // eventGrid ends the order, after the memos and the book.
  setFieldOrder({district, building, floor, unit, createEmployee, transDate, rentFrom, rentTo, price, agent, sell, buy,
                 info, contact, tel, remark, book, eventGrid});
}

// On a failed get the events and controls are left unfilled and the status goes back to the
// caller; the window shows nothing new.
RequestStatus TRentForm::showDeal(oid_t oid, Rent& record) {
  std::vector<EventEntry> events;
  const RequestStatus status = session->get(oid, record, events);
  if (!status.isDone()) return status;
  showEvents(events);
  fillForm(record);
  return status;
}

void TRentForm::fillForm(const Rent& record) {
  // propertyRef is taken from the record, since the property is not one of the window's controls.
  propertyRef = record.property;
  transDate->setDateTime(toTDateTime(record.transDate));
  rentFrom->setDateTime(toTDateTime(record.rentFrom));
  rentTo->setDateTime(toTDateTime(record.rentTo));
  agent->setBig5Text(record.agent);
  remark->setBig5Text(record.remark);
  book->setBig5Text(record.book);
  info->setBig5Text(record.info);
  contact->setBig5Text(record.contact);
  tel->setBig5Text(record.tel);
  buy->setBig5Text(record.buy);
  sell->setBig5Text(record.sell);
  price->setText(QString::fromStdString(dealAmountText(record.price)));
  showCreator(record.createEmployee);
}

// Writes only what the controls hold; property, createEmployee, events and the oid stay as they
// are in the record passed in.
void TRentForm::fillRecord(Rent& record) const {
  record.transDate = toDbDateTime(transDate->dateTime());
  record.rentFrom = toDbDateTime(rentFrom->dateTime());
  record.rentTo = toDbDateTime(rentTo->dateTime());
  record.agent = agent->big5Text();
  record.remark = remark->big5Text();
  record.book = book->big5Text();
  record.info = info->big5Text();
  record.contact = contact->big5Text();
  record.tel = tel->big5Text();
  record.buy = buy->big5Text();
  record.sell = sell->big5Text();
  // The rent is parsed from the same field text that fillForm set with dealAmountText.
  record.price = static_cast<float>(stripCommasToFloat(price->big5Text()));
}
