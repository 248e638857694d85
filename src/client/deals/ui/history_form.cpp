/*
 * Builds the sale-deal window on the body and field grid that DealWindow supplies, with a memo
 * area, a contact grid and an event grid, and fills it from one get of the deal. showDeal fetches
 * the record, contacts and events together, keeps the deal's reference, then fills the grids and
 * the controls; change() reads the controls back into a HistoryChange for the opener to send. Each
 * contact button acts on the server at once through the session, keyed by historyRef and the oid
 * kept in column 0 of the contact grid. The grid changes only after the server reports the change
 * done.
 */
#include "client/deals/ui/history_form.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/deals/deal_amounts.h"
#include "client/deals/ui/deal_messages.h"
#include "client/session/client_session.h"
#include "client/tables/ui/contact_form.h"
#include "client/ui/big5_memo.h"
#include "client/ui/list_window.h"
#include "client/ui/refusal_text.h"
#include "platform/big5.h"
#include "shared/format/number_parsing.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/wire/sub_record_wire.h"

namespace {

// Starts hidden and with autoDefault off, so it never becomes the dialog's default button and
// takes no Enter presses meant for a field; whether it is visible later decides whether the
// contact handlers act.
QPushButton* smallButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFont(buttonFont());
  button->setFixedSize(70, 28);
  button->setAutoDefault(false);
  button->hide();
  return button;
}

// Record texts are Big5 bytes; they go through UTF-8 before they become a QString for a grid cell.
QString fromBig5Text(const std::string& text) { return QString::fromStdString(big5ToUtf8(text)); }

}  // namespace

THistoryForm::THistoryForm(ClientSession& session, QWidget* owner)
    : DealWindow(session, owner, QStringLiteral("樓盤成交記錄")) {
  liability = silverMemo(body);
  // Column 0, one pixel wide, holds each contact's oid as decimal text (set in showContacts and
  // insertContactClick), which the update and delete handlers read back for the row.
  contactGrid = makeListGrid(body, {{QStringLiteral("ID"), 1}, {QStringLiteral("名稱"), 100}, {QStringLiteral("電話"), 200}}, 18);
  contactGrid->setFont(formFont(13, false));
  contactGrid->horizontalHeader()->setStretchLastSection(true);
  insertContact = smallButton(QStringLiteral("加入"), body);
  updateContact = smallButton(QStringLiteral("更改"), body);
  deleteContact = smallButton(QStringLiteral("刪除"), body);
  connect(insertContact, &QPushButton::clicked, this, &THistoryForm::insertContactClick);
  connect(updateContact, &QPushButton::clicked, this, &THistoryForm::updateContactClick);
  // A double-click reaches the same handler as the button, even while the button is hidden, which
  // is why updateContactClick checks isHidden itself.
  connect(contactGrid, &QTableWidget::cellDoubleClicked, this, &THistoryForm::updateContactClick);
  connect(deleteContact, &QPushButton::clicked, this, &THistoryForm::deleteContactClick);

  addField(0, 0, QStringLiteral("地區:"), district);
  addField(0, 1, QStringLiteral("樓盤:"), building);
  addField(1, 0, QStringLiteral("層數:"), floor);
  addField(1, 1, QStringLiteral("單位:"), unit);
  addField(2, 0, QStringLiteral("建檔員工:"), createEmployee);
  addField(2, 1, QStringLiteral("成交日期:"), transDate);
  addField(3, 0, QStringLiteral("成交金額 (萬):"), price);
  addField(3, 1, QStringLiteral("地產:"), agent);
  addField(4, 0, QStringLiteral("賣方:"), sell);
  addField(4, 1, QStringLiteral("買方:"), buy);
  // Columns 1 and 3 take the spare width, so the two field columns grow together when the window
  // widens.
  fields->setColumnStretch(1, 1);
  fields->setColumnStretch(3, 1);

  auto* memos = new QGridLayout();
  memos->addWidget(plainLabel(QStringLiteral("備註:"), body), 0, 0, Qt::AlignRight | Qt::AlignTop);
  memos->addWidget(remark, 0, 1);
  memos->addWidget(plainLabel(QStringLiteral("業權負擔和改建事項:"), body), 1, 0, Qt::AlignRight | Qt::AlignTop);
  memos->addWidget(liability, 1, 1);
  // The book panel spans both columns under the two memos.
  memos->addWidget(bookPanel, 2, 0, 1, 2);

  auto* contactButtons = new QHBoxLayout();
  contactButtons->addWidget(plainLabel(QStringLiteral("聯絡人:"), body));
  contactButtons->addStretch();
  for (QPushButton* button : {insertContact, updateContact, deleteContact}) contactButtons->addWidget(button);
  auto* contacts = new QVBoxLayout();
  contacts->addLayout(contactButtons);
  contacts->addWidget(contactGrid, 1);
  auto* events = new QVBoxLayout();
  events->addWidget(plainLabel(QStringLiteral("事項:"), body));
  events->addWidget(eventGrid, 1);
  auto* grids = new QHBoxLayout();
  // The contacts take two parts of the width and the events three.
  grids->addLayout(contacts, 2);
  grids->addLayout(events, 3);

  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 10, 10, 4);
  column->addLayout(fields);
  // Spare height goes 3 to 2 between the memos and the grids; the field grid keeps its natural
  // height.
  column->addLayout(memos, 3);
  column->addLayout(grids, 2);
  finishLayout();
  setFieldOrder({district, building, floor, unit, createEmployee, transDate, price, agent, sell, buy, remark, liability,
                 book, insertContact, updateContact, deleteContact, contactGrid, eventGrid});
}

// Nothing in the window is touched until the get is done, so a failed get leaves the previous deal
// shown and historyRef still pointing at it.
RequestStatus THistoryForm::showDeal(oid_t oid) {
  History record;
  std::vector<ContactEntry> contacts;
  std::vector<EventEntry> events;
  const RequestStatus status = session->get(oid, record, contacts, events);
  if (!status.isDone()) return status;
  // Set before the grids fill so the contact handlers act on the deal now shown.
  historyRef = dbReference<History>(oid);
  showContacts(contacts);
  showEvents(events);
  fillForm(record);
  return status;
}

// Sets the deal's own fields and propertyRef; historyRef and the grids are left to showDeal.
void THistoryForm::fillForm(const History& record) {
  propertyRef = record.property;
  transDate->setDateTime(toTDateTime(record.transDate));
  agent->setBig5Text(record.agent);
  liability->setBig5Text(record.liability);
  remark->setBig5Text(record.remark);
  book->setBig5Text(record.book);
  buy->setBig5Text(record.buy);
  sell->setBig5Text(record.sell);
  // The amount shows as dealAmountText formats it; change() parses this same text back when the
  // window is saved.
  price->setText(QString::fromStdString(dealAmountText(record.price)));
  showCreator(record.createEmployee);
}

// Only the deal's own dates, texts and amount go into the change; the property, the creating
// employee and the contacts are not part of it.
HistoryChange THistoryForm::change() const {
  HistoryChange c;
  c.transDate = toDbDateTime(transDate->dateTime()).getStamp();
  c.price = static_cast<float>(stripCommasToFloat(price->big5Text()));
  c.sell = sell->big5Text();
  c.buy = buy->big5Text();
  c.agent = agent->big5Text();
  c.remark = remark->big5Text();
  c.liability = liability->big5Text();
  c.book = book->big5Text();
  return c;
}

void THistoryForm::showContacts(const std::vector<ContactEntry>& contacts) {
  // Dropping to zero rows first discards every old cell, so rows left from the previous deal
  // cannot keep stale text when the new count is set.
  contactGrid->setRowCount(0);
  contactGrid->setRowCount(static_cast<int>(contacts.size()));
  for (int r = 0; r < static_cast<int>(contacts.size()); ++r) {
    const ContactEntry& entry = contacts[static_cast<std::size_t>(r)];
    setCellText(*contactGrid, r, 0, QString::number(entry.oid));
    setCellText(*contactGrid, r, 1, fromBig5Text(entry.contact.name));
    setCellText(*contactGrid, r, 2, fromBig5Text(entry.contact.tel));
  }
}

// A contact whose request was lost on the way shows again as typed; the
// next save logs in again first.
void THistoryForm::insertContactClick() {
  // Unlike update and delete, a hidden insert button returns without a message.
  if (insertContact->isHidden()) return;
  TContactForm form(this);
  RequestStatus status;
  // The form is built once outside the loop, so when a request was lost the dialog reopens with
  // the typed name and telephone still in it.
  do {
    if (execModal(form) != ModalResult::ok) return;
    Contact added;
    form.fillRecord(added);
    // A contact that cannot be stored under the deal is never shown.
    if (historyRef.isNull()) {
      showInfo(dealMessage::cannotAdd, this);
      return;
    }
    status = session->insertDealContact(historyRef.getOid(), added);
    // Any status other than a new oid gets a message, a lost request included, before the loop
    // decides whether to ask again.
    if (!status.isNewOid()) showInfo(refusalText(status, dealMessage::cannotAdd), this);
  } while (status.lost);
  // A refusal that was not lost ends the loop here without a row being added.
  if (!status.isNewOid()) return;
  const int row = contactGrid->rowCount();
  contactGrid->insertRow(row);
  // For a new oid the status code is the contact's oid, kept in the hidden column for later
  // updates and deletes.
  setCellText(*contactGrid, row, 0, QString::number(status.code));
  // The row shows the form's text as typed, not a reread of the stored contact.
  setCellText(*contactGrid, row, 1, form.name->text());
  setCellText(*contactGrid, row, 2, form.tel->text());
}

void THistoryForm::updateContactClick() {
  // Without a selected data row the click does nothing, with no message.
  const int r = selectedDataRow(*contactGrid);
  if (r < 0) return;
  if (updateContact->isHidden()) {
    showInfo(dealMessage::noRightToChange, this);
    return;
  }
  TContactForm form(this);
  // The dialog starts from what the grid shows for the row, not from a fresh get.
  form.name->setText(cellText(*contactGrid, r, 1));
  form.tel->setText(cellText(*contactGrid, r, 2));
  RequestStatus status;
  do {
    if (execModal(form) != ModalResult::ok) return;
    Contact changed;
    form.fillRecord(changed);
    // The contact is named by the oid of row r, read from the grid's hidden column.
    status = session->updateDealContact(historyRef.getOid(), rowOid(*contactGrid, r), changed);
    if (!status.isDone()) showInfo(refusalText(status, dealMessage::contactNotChanged), this);
  } while (status.lost);
  // The row keeps its old text unless the server reports the change done.
  if (!status.isDone()) return;
  setCellText(*contactGrid, r, 1, form.name->text());
  setCellText(*contactGrid, r, 2, form.tel->text());
}

void THistoryForm::deleteContactClick() {
  const int r = selectedDataRow(*contactGrid);
  if (r < 0) return;
  if (deleteContact->isHidden()) {
    showInfo(dealMessage::noRightToDelete, this);
    return;
  }
  // The question names the contact by the name in column 1.
  if (!confirmYesNo(dealMessage::askDelete(cellText(*contactGrid, r, 1)), this)) return;
  const RequestStatus status = session->removeDealContact(historyRef.getOid(), rowOid(*contactGrid, r));
  if (!status.isDone()) {
    showInfo(refusalText(status, dealMessage::notDeleted), this);
    return;
  }
  // The row is removed only after the server has deleted the contact, so a refusal leaves the grid
  // as it was.
  contactGrid->removeRow(r);
}
