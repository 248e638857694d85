// The property editor's contacts and events. For a stored property every
// add, change and delete goes to the server at once with the property's oid
// and the window's version byte; every completed one moves the byte on, as
// the server moves the stored one. A property not saved yet keeps them in the
// grids only; they travel with its insert.
#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "client/property/sub_record_rows.h"
#include "client/property/ui/event_form.h"
#include "client/property/ui/property_form.h"
#include "client/property/ui/property_messages.h"
#include "client/property/ui/property_texts.h"
#include "client/session/client_session.h"
#include "client/tables/ui/contact_form.h"
#include "client/ui/big5_memo.h"
#include "client/ui/refusal_text.h"
#include "shared/protocol/protocol.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

namespace {

QString cellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

void setCell(QTableWidget& grid, int row, int column, const QString& text) {
  grid.setItem(row, column, new QTableWidgetItem(text));
}

oid_t cellOid(const QTableWidget& grid, int row) { return cellText(grid, row, 0).toInt(); }

// A change refused by the server, or lost on the way (the session has told
// the loss), told the user; false when it was done.
bool changeRefused(const RequestStatus& status, QWidget* owner) {
  if (status.is(reply::conflict)) {
    showInfo(propertyMessage::versionConflict, owner);
    return true;
  }
  if (!status.isDone()) {
    showInfo(refusalText(status, propertyMessage::cannotChange), owner);
    return true;
  }
  return false;
}

bool removeRefused(const RequestStatus& status, QWidget* owner) {
  if (status.isDone()) return false;
  showInfo(refusalText(status, propertyMessage::cannotDelete), owner);
  return true;
}

// An insert's reply: the new oid, or nothing after telling the user.
std::optional<oid_t> insertedOid(const RequestStatus& status, QWidget* owner) {
  if (status.accepted()) return status.code;
  showInfo(refusalText(status, propertyMessage::cannotAdd), owner);
  return std::nullopt;
}

}  // namespace

// A dialog whose request was lost on the way shows again with what was typed
// in it; the next save logs in again first.
void TPropertyForm::insertContactClick() {
  TContactForm form(this);
  oid_t oid = 0;
  for (;;) {
    if (execModal(form) != ModalResult::ok) return;
    if (propertyRef.isNull()) break;
    Contact added;
    form.fillRecord(added);
    const OwnerPrefix owner{propertyRef.getOid(), version};
    const RequestStatus status = session->insertSubRecord(owner, added);
    if (const std::optional<oid_t> inserted = insertedOid(status, this)) {
      oid = *inserted;
      break;
    }
    if (!status.lost) return;
  }
  const int row = contactGrid->rowCount();
  contactGrid->insertRow(row);
  setCell(*contactGrid, row, 0, QString::fromStdString(oidText(oid)));
  setCell(*contactGrid, row, 1, form.name->text());
  setCell(*contactGrid, row, 2, form.tel->text());
  version = nextVersion(version);
}

void TPropertyForm::updateContactClick() {
  const int row = selectedDataRow(*contactGrid);
  if (updateContact->isHidden() || row < 0) return;
  TContactForm form(this);
  form.name->setText(cellText(*contactGrid, row, 1));
  form.tel->setText(cellText(*contactGrid, row, 2));
  for (;;) {
    if (execModal(form) != ModalResult::ok) return;
    if (propertyRef.isNull()) break;
    Contact changed;
    form.fillRecord(changed);
    const OwnerPrefix owner{propertyRef.getOid(), version};
    const RequestStatus status = session->updateSubRecord(owner, cellOid(*contactGrid, row), changed);
    if (!changeRefused(status, this)) break;
    if (!status.lost) return;
  }
  setCell(*contactGrid, row, 1, form.name->text());
  setCell(*contactGrid, row, 2, form.tel->text());
  version = nextVersion(version);
}

void TPropertyForm::deleteContactClick() {
  const int row = selectedDataRow(*contactGrid);
  if (row < 0) return;
  if (!confirmYesNo(propertyMessage::askDelete(cellText(*contactGrid, row, 1)), this)) return;
  if (!propertyRef.isNull()) {
    const OwnerPrefix owner{propertyRef.getOid(), version};
    const RequestStatus status = session->removeSubRecord<Contact>(owner, cellOid(*contactGrid, row));
    if (removeRefused(status, this)) return;
  }
  contactGrid->removeRow(row);
  version = nextVersion(version);
}

void TPropertyForm::setEventRow(int row, const QString& date, const QString& employee, const QString& text) {
  setCell(*eventGrid, row, 1, date);
  setCell(*eventGrid, row, 2, employee);
  setCell(*eventGrid, row, 3, text);
}

void TPropertyForm::insertEventClick() {
  TEventForm form(this);
  form.employee->setText(employeeName());
  Event added;
  oid_t oid = 0;
  for (;;) {
    if (execModal(form) != ModalResult::ok) return;
    form.fillRecord(added);
    added.employee = dbReference<Employee>(session->currentEmployee.oid);
    if (propertyRef.isNull()) break;
    const OwnerPrefix owner{propertyRef.getOid(), version};
    const RequestStatus status = session->insertSubRecord(owner, added);
    if (const std::optional<oid_t> inserted = insertedOid(status, this)) {
      oid = *inserted;
      break;
    }
    if (!status.lost) return;
  }
  std::vector<int64_t> stamps;
  for (int row = 0; row < eventGrid->rowCount(); ++row)
    stamps.push_back(rowStamp(cellText(*eventGrid, row, eventStampColumn).toStdString()));
  const int row = static_cast<int>(eventRowFor(stamps, added.transDate.getStamp()));
  eventGrid->insertRow(row);
  setCell(*eventGrid, row, 0, QString::fromStdString(oidText(oid)));
  setEventRow(row, QString::fromStdString(formatDate(added.transDate)), form.employee->text(),
              form.description->toPlainText());
  setCell(*eventGrid, row, eventStampColumn, QString::number(added.transDate.getStamp()));
  version = nextVersion(version);
}

void TPropertyForm::updateEventClick() {
  const int row = selectedDataRow(*eventGrid);
  if (row < 0) return;
  TEventForm form(this);
  if (cellText(*eventGrid, row, 2) != employeeName() && !mayChangeOthersEvents()) form.showOnly();
  // The stored stamp, time of day and all, stays the event's date.
  const dbDateTime stamp(static_cast<int32_t>(rowStamp(cellText(*eventGrid, row, eventStampColumn).toStdString())));
  form.transDate->setDateTime(toTDateTime(stamp));
  form.transDate->setEnabled(false);
  form.transTime->setText(QString::fromStdString(formatTimeOfDay(stamp)));
  form.employee->setText(cellText(*eventGrid, row, 2));
  form.description->setPlainText(cellText(*eventGrid, row, 3));
  for (;;) {
    if (execModal(form) != ModalResult::ok) return;
    if (propertyRef.isNull()) break;
    Event changed;
    form.fillRecord(changed);
    changed.transDate = stamp;
    changed.employee = dbReference<Employee>(session->currentEmployee.oid);
    const OwnerPrefix owner{propertyRef.getOid(), version};
    const RequestStatus status = session->updateSubRecord(owner, cellOid(*eventGrid, row), changed);
    if (!changeRefused(status, this)) break;
    if (!status.lost) return;
  }
  setEventRow(row, QString::fromStdString(formatDate(stamp)), employeeName(), form.description->toPlainText());
  version = nextVersion(version);
}

void TPropertyForm::deleteEventClick() {
  const int row = selectedDataRow(*eventGrid);
  if (row < 0) return;
  if (cellText(*eventGrid, row, 2) != employeeName() && !mayChangeOthersEvents()) {
    showInfo(propertyMessage::othersEvent, this);
    return;
  }
  if (!confirmYesNo(propertyMessage::askDelete(cellText(*eventGrid, row, 3)), this)) return;
  if (!propertyRef.isNull()) {
    const OwnerPrefix owner{propertyRef.getOid(), version};
    const RequestStatus status = session->removeSubRecord<Event>(owner, cellOid(*eventGrid, row));
    if (removeRefused(status, this)) return;
  }
  eventGrid->removeRow(row);
  version = nextVersion(version);
}

void TPropertyForm::eventGridSelectCell(int row) {
  if (row >= 0 && row < eventGrid->rowCount()) description->setText(cellText(*eventGrid, row, 3));
  // No row is current once the grid is emptied (another record shown, the
  // events moved to a deal): the summary of an event no longer listed goes.
  else if (row < 0) description->clear();
}
