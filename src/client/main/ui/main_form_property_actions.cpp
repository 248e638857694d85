// Adding, changing and deleting properties from the main window: the
// property editor is prepared, shown and, after OK, its record sent; the
// result grid is then brought up to date.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "client/main/ui/main_form.h"
#include "client/main/ui/main_messages.h"
#include "client/property/lookup_choice.h"
#include "client/lists/page_walk.h"
#include "client/property/ui/property_form.h"
#include "client/property/ui/property_texts.h"
#include "client/search/ui/property_criteria_panel.h"
#include "client/tables/ui/building_list_form.h"
#include "client/ui/refusal_text.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

namespace {

// Item 0 of each criteria list is "所有" and is skipped, so the editor gets only the lookup items; a
// list holding just "所有" gives an empty list.
QStringList itemsAfterAll(const QComboBox& list) {
  QStringList items;
  for (int i = 1; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

// A missing item reads as an empty string; toInt() on that gives 0.
QString cell(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

// Returns -1 both when the grid has no current row and when the current row is out of range;
// callers treat -1 as nothing chosen.
int selectedRow(const QTableWidget& grid) {
  const int row = grid.currentRow();
  return row >= 0 && row < grid.rowCount() ? row : -1;
}

// What every opener of the main window does first: the area kind, the four
// lists' items, the permission restrictions and the building picker.
void prepareEditor(TMainForm& main, TPropertyForm& form) {
  // This relies on criteria being set, which setUpCriteria does in the constructor. The area kind
  // is gross when the criteria's areaType is on item 0.
  const PropertyCriteriaPanel& criteria = *main.criteria;
  form.grossArea = criteria.areaType->currentIndex() == 0;
  form.setLookupItems(*form.category, itemsAfterAll(*criteria.category));
  form.setLookupItems(*form.type, itemsAfterAll(*criteria.type));
  form.setLookupItems(*form.direction, itemsAfterAll(*criteria.direction));
  form.setLookupItems(*form.detail, itemsAfterAll(*criteria.detail));
  form.applyPermissions(main.session.currentEmployee.permission);
  // The building list is created on first use and kept on the main window. The pick gives nothing
  // if no list could be made or the user cancels; otherwise it gives the building's oid and its
  // district cell.
  form.pickBuilding = [&main](QWidget*) -> std::optional<TPropertyForm::BuildingChoice> {
    if (!main.buildingListForm) main.createBuildingList();
    TBuildingListForm* list = main.buildingListForm;
    if (!list || !list->pick()) return std::nullopt;
    return TPropertyForm::BuildingChoice{list->selectedOid(), list->selectedCell(TBuildingListForm::districtColumn)};
  };
}

// The editor's lists stand on the record's lookup rows (none when the main
// window's lists lack a row).
void selectRecordLookups(TMainForm& main, TPropertyForm& form) {
  // Each list's index is looked up from the record's referenced oid in the main window's matching
  // ref array.
  form.category->setCurrentIndex(lookupItemOf(main.categoryRefs, form.categoryRef.getOid()));
  form.type->setCurrentIndex(lookupItemOf(main.typeRefs, form.typeRef.getOid()));
  form.direction->setCurrentIndex(lookupItemOf(main.directionRefs, form.directionRef.getOid()));
  form.detail->setCurrentIndex(lookupItemOf(main.detailRefs, form.detailRef.getOid()));
}

// After OK: the references of the lists' chosen items.
void takeChosenLookups(TMainForm& main, TPropertyForm& form) {
  // This maps the other way: from each list's chosen index back to the reference in the same
  // array.
  form.categoryRef = lookupRefAt(main.categoryRefs, form.category->currentIndex());
  form.typeRef = lookupRefAt(main.typeRefs, form.type->currentIndex());
  form.directionRef = lookupRefAt(main.directionRefs, form.direction->currentIndex());
  form.detailRef = lookupRefAt(main.detailRefs, form.detail->currentIndex());
}

// The result grid's row as the editor shows the property after a change.
PropertyRow editedRow(const TPropertyForm& form, const QString& oid) {
  // The area column shows the gross or the real area, matching the kind the editor was opened
  // with.
  const QString shownArea = form.grossArea ? form.area->text() : form.realArea->text();
  const QString texts[propertyColumnCount] = {
      oid,                        form.category->currentText(), form.key->text(),      form.district->text(),
      form.building->text(),      form.type->currentText(),     form.detail->currentText(), form.floor->text(),
      form.unit->text(),          shownArea,                    form.price->text(),    form.averagePrice->text(),
      form.rent->text(),          form.garden->text(),          form.pool->text(),     form.park->text()};
  PropertyRow row;
  // Column 0 holds the oid, as in the grid. Texts are stored as Big5, the same form
  // propertyChanged compares against the selection.
  for (int column = 0; column < propertyColumnCount; ++column) row[column] = qStringToBig5(texts[column]);
  return row;
}

}  // namespace

void TMainForm::insertActionExecute() {
  // The shortcut stays live while the action panel is hidden, so this guard keeps F2 from opening
  // the editor then.
  if (actionPanel->isHidden()) return;
  const std::array<int, 5> itemCounts{criteria->category->count(), criteria->type->count(),
                                      criteria->direction->count(), criteria->detail->count(),
                                      criteria->district->count()};
  // The counts go in the order category, type, direction, detail, district. A returned message
  // means a list lacks items, and no editor is opened.
  if (const std::optional<const char*> missing = missingLookupMessage(itemCounts)) {
    showInfo(QString::fromUtf8(*missing), this);
    return;
  }
  TPropertyForm form(session, this);
  prepareEditor(*this, form);
  form.building->setText(criteria->building->text());
  // The history buttons are hidden because a property not yet stored has no history; the building
  // search is offered instead.
  form.addHistoryButton->hide();
  form.toHistoryButton->hide();
  form.searchButton->show();
  form.category->setCurrentIndex(editorItemForSearchItem(criteria->category->currentIndex()));
  form.type->setCurrentIndex(editorItemForSearchItem(criteria->type->currentIndex()));
  form.direction->setCurrentIndex(editorItemForSearchItem(criteria->direction->currentIndex()));
  form.detail->setCurrentIndex(editorItemForSearchItem(criteria->detail->currentIndex()));
  // The shown editor name is the logged-in employee, who also becomes the creator and updater
  // below.
  form.updateEmployee->setText(big5ToQString(session.employeeName));

  const int row = selectedRow(*grid);
  if (copyInsert->isChecked() && row >= 0) {
    // A copy keeps the copied property's building; its contacts and events
    // are not copied, and it stays a new property.
    form.searchButton->hide();
    Property copied;
    // The copied property is fetched by the grid row's oid. A lost connection abandons the add;
    // any other failure opens the editor without the copied values.
    const RequestStatus got = session.get(cell(*grid, row, 0).toInt(), copied);
    if (got.lost) return;
    if (got.isDone()) {
      form.fillForm(copied);
      form.floor->setText(QStringLiteral("NA"));
      // The district is taken from the grid's column 3 rather than from the fetched record.
      form.district->setText(cell(*grid, row, 3));
      selectRecordLookups(*this, form);
    }
  }

  const dbReference<Employee> me(session.currentEmployee.oid);
  // Each OK sends the entries; a refusal shows its message and reopens the editor with the entries
  // still in it. Cancelling ends the loop.
  while (execModal(form) == ModalResult::ok) {
    takeChosenLookups(*this, form);
    form.createEmployeeRef = me;
    form.updateEmployeeRef = me;
    Property added;
    form.fillRecord(added);
    const std::vector<Contact> contacts = form.gridContacts();
    const std::vector<Event> events = form.gridEvents(me);
    const RequestStatus status = session.insert(added, contacts, events);
    if (status.accepted()) {
      // On success the current search runs again, so the grid shows the new property.
      queryProperties();
      return;
    }
    // After a lost connection the editor comes back as after a refusal; the
    // next save logs in again first.
    showInfo(refusalText(status, status.lost ? mainMessage::cannotAdd : mainMessage::propertyExists), this);
  }
}

void TMainForm::updateActionExecute() {
  session.touch();
  int row = selectedRow(*grid);
  if (row < 0) {
    showInfo(mainMessage::chooseRowFirst, this);
    return;
  }
  TPropertyForm form(session, this);
  prepareEditor(*this, form);
  const dbReference<Employee> me(session.currentEmployee.oid);
  // Set to false after a refusal, so the next pass reopens the editor with the user's entries
  // instead of reloading the stored record.
  bool fetch = true;
  for (;;) {
    const QString oid = cell(*grid, row, 0);
    if (fetch) {
      form.PageControl1->setCurrentIndex(TPropertyForm::eventsPage);
      // The editor's previous and next buttons show only where walking is possible, either within
      // this page or by turning a page that is enabled.
      form.previousButton->setVisible(offersPrevious(row, previousAction->isEnabled()));
      form.nextButton->setVisible(offersNext(row, grid->rowCount(), nextAction->isEnabled()));
      // A lost connection returns silently; any other failure says the property cannot be shown.
      const RequestStatus got = form.showStored(oid.toInt());
      if (got.lost) return;
      if (!got.isDone()) {
        showInfo(mainMessage::cannotShow, this);
        return;
      }
      form.district->setText(cell(*grid, row, 3));
      selectRecordLookups(*this, form);
      form.updateEmployeeRef = me;
    }
    fetch = true;
    const int result = execModal(form);
    if (result == ModalResult::ok) {
      takeChosenLookups(*this, form);
      Property changed;
      form.fillRecord(changed);
      const RequestStatus status = session.update(oid.toInt(), changed);
      // On a version conflict the loop continues with fetch still true, so the stored record is
      // reloaded and the user's entries are dropped.
      if (status.is(RequestStatus::conflict)) {
        showInfo(mainMessage::versionConflict, this);
        continue;
      }
      // Refused, or the connection lost on the way: the entries stay.
      if (!status.isDone()) {
        showInfo(refusalText(status, mainMessage::cannotChange), this);
        fetch = false;
        continue;
      }
      // Only this row and its selected copy are updated; the search is not run again.
      propertyChanged(row, editedRow(form, oid));
      return;
    }
    // A result other than OK is the editor's cancel or its previous or next button. walkStep turns
    // it into ending, showing another row on this page, or turning the page.
    const WalkStep step = walkStep(result, row, grid->rowCount());
    if (step.move == WalkMove::end) return;
    if (step.move == WalkMove::showRow) {
      row = step.row;
    } else {
      if (step.move == WalkMove::previousPageLast)
        previousActionExecute();
      else
        nextActionExecute();
      // Turning the page runs the search again; rowAfterTurn then picks the row on the new page,
      // and a negative row ends the walk.
      row = rowAfterTurn(step.move, grid->rowCount());
      if (row < 0) return;
    }
    // Moving the current cell keeps the grid, and the position label updated by
    // currentCellChanged, in step with the shown property. The next pass reads this row's oid.
    grid->setCurrentCell(row, 1);
  }
}

void TMainForm::deleteActionExecute() {
  if (actionPanel->isHidden()) return;
  const int row = selectedRow(*grid);
  if (row < 0) {
    showInfo(mainMessage::chooseRowFirst, this);
    return;
  }
  // The building in column 4 names the property, both in the question and in the failure message.
  const QString building = cell(*grid, row, 4);
  if (!confirmYesNo(mainMessage::askDelete(building), this)) return;
  const QString oid = cell(*grid, row, 0);
  const RequestStatus status = session.remove(Property::dbTableName, oid.toInt());
  if (!status.isDone()) {
    showInfo(refusalText(status, mainMessage::cannotDelete(building)), this);
    return;
  }
  // The oid is converted to Big5, the form selection keys use, so a deleted property drops out of
  // the selection before the page is queried again.
  propertyDeleted(qStringToBig5(oid));
  queryProperties();
}
