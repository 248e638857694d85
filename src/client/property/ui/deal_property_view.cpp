/*
 * Opens the property editor on a stored property in a view-only state, and the event dialog on a
 * deal's event. showDealProperty fills the four lookup lists from the session and loads the stored
 * property. It then selects the stored references in the lists and removes every way of changing
 * anything before showing the editor modally.
 */
#include "client/property/ui/deal_property_view.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "client/property/lookup_choice.h"
#include "client/property/ui/event_form.h"
#include "client/property/ui/property_form.h"
#include "client/session/client_session.h"
#include "client/tables/grid_rows.h"
#include "client/tables/lookup_requests.h"
#include "client/ui/big5_memo.h"
#include "platform/big5.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/modal_seam.h"

namespace {

// A lookup table's names into the editor's list and its rows into refs.
template <class T>
void loadLookup(TPropertyForm& form, QComboBox& list, LookupTable table, dbArray<dbReference<T>>& refs) {
  // Names and refs are appended in the same order, so list item i stands for refs entry i; when
  // the request fails, the list gets no items and refs stays empty.
  QStringList names;
  if (const auto rows = listLookupRows(*form.session, table)) {
    for (const LookupListRow& row : *rows) {
      names.append(QString::fromStdString(big5ToUtf8(row.name)));
      refs.append(dbReference<T>(oidOfText(row.oid)));
    }
  }
  form.setLookupItems(list, names);
}

template <class T>
void selectLookup(QComboBox& list, const dbArray<dbReference<T>>& refs, dbReference<T> chosen) {
  // Setting the index emits no change signals while the blocker lives; a reference no entry holds
  // gives -1, which leaves nothing selected.
  const QSignalBlocker quiet(&list);
  list.setCurrentIndex(lookupItemOf(refs, chosen.getOid()));
}

// Nothing the editor does from here may change the stored property.
void makeReadOnly(TPropertyForm& form) {
  for (QPushButton* button :
       {form.saveButton, form.addHistoryButton, form.addRentButton, form.toHistoryButton, form.toRentButton,
        form.insertContact, form.updateContact, form.deleteContact, form.insertEvent, form.updateEvent,
        form.deleteEvent, form.deleteHistory, form.deleteRent, form.viewHistory, form.viewRentButton,
        form.previousButton, form.nextButton, form.searchButton})
    button->hide();
  // Cuts every connection from the grid's double-click signal to the form, so a double-click on a
  // row reaches none of the form's handlers.
  for (QTableWidget* grid : {form.contactGrid, form.eventGrid, form.historyGrid, form.rentGrid})
    QObject::disconnect(grid, &QTableWidget::cellDoubleClicked, &form, nullptr);
  // What could never be saved is not offered for typing.
  for (QLineEdit* edit : form.findChildren<QLineEdit*>()) edit->setReadOnly(true);
  for (QPlainTextEdit* memo : form.findChildren<QPlainTextEdit*>()) memo->setReadOnly(true);
  // Combo boxes have no read-only state, so the four lookup lists are disabled instead.
  for (QComboBox* list : {form.category, form.type, form.direction, form.detail}) list->setEnabled(false);
}

}  // namespace

void showDealProperty(QWidget& owner, ClientSession& session, oid_t property, const QString& district,
                      const QString& building) {
  TPropertyForm form(session, &owner);
  // Applied first, so that makeReadOnly, run last, decides which buttons stay visible.
  form.applyPermissions(session.currentEmployee.permission);
  dbArray<dbReference<Category>> categoryRefs;
  dbArray<dbReference<Type>> typeRefs;
  dbArray<dbReference<Direction>> directionRefs;
  dbArray<dbReference<Detail>> detailRefs;
  // Each list is filled before the stored property is shown, and its refs are kept here to turn
  // the stored references into list items afterwards.
  loadLookup(form, *form.category, LookupTable::category, categoryRefs);
  loadLookup(form, *form.type, LookupTable::type, typeRefs);
  loadLookup(form, *form.direction, LookupTable::direction, directionRefs);
  loadLookup(form, *form.detail, LookupTable::detail, detailRefs);
  form.district->setText(district);
  form.building->setText(building);
  // When the property cannot be fetched, the form is never shown and is destroyed on return.
  if (!form.showStored(property).isDone()) return;
  selectLookup(*form.category, categoryRefs, form.categoryRef);
  selectLookup(*form.type, typeRefs, form.typeRef);
  selectLookup(*form.direction, directionRefs, form.directionRef);
  selectLookup(*form.detail, detailRefs, form.detailRef);
  makeReadOnly(form);
  execModal(form);
}

void showDealEvent(QWidget& owner, const ShownEvent& event) {
  TEventForm form(&owner);
  // The event's date goes into a disabled picker, and its time of day goes into the read-only time
  // box.
  form.transDate->setDateTime(toTDateTime(event.stamp));
  form.transDate->setEnabled(false);
  form.transTime->setText(QString::fromStdString(formatTimeOfDay(event.stamp)));
  form.employee->setText(event.employee);
  form.description->setPlainText(event.description);
  form.showOnly();
  execModal(form);
}

DealViewers propertyEditorViewers() { return {showDealProperty, showDealEvent}; }
