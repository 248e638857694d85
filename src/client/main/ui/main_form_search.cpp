// The property search of the main window: the criteria panel, the two
// searches that fill the result grid, and the lookup lists behind the
// drop-down lists.
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>

#include "client/main/ui/main_form.h"
#include "client/main/ui/main_messages.h"
#include "client/search/property_condition.h"
#include "client/search/ui/property_criteria_panel.h"
#include "client/search/ui/property_grid.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/big5_text.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/message_boxes.h"

namespace {

// The oid behind a drop-down list's item; 0 for "所有".
template <class T>
int32_t chosenOid(const QComboBox& list, const dbArray<dbReference<T>>& refs) {
  // Index 0 is "所有" and index i stands for refs[i-1]. An index of -1 (an empty list) or one past
  // the refs also gives 0. With three refs, index 2 returns refs[1]'s oid and index 4 returns 0.
  const int index = list.currentIndex();
  if (index < 1 || static_cast<std::size_t>(index) > refs.length()) return 0;
  return refs[static_cast<std::size_t>(index - 1)].getOid();
}

// Fills a drop-down list and its oids from a whole list, "所有" first.
template <class T>
void fillLookup(ClientSession& session, std::string_view table, QComboBox& list, dbArray<dbReference<T>>& refs) {
  // Both are cleared and refilled together, so item i+1 keeps matching refs[i]; chosenOid and
  // choicesOf depend on that offset.
  list.clear();
  refs.clear();
  list.addItem(QStringLiteral("所有"));
  // With no reply, the list holds only "所有", and every choice reads as 0.
  if (const auto rows = session.listWhole(table)) {
    for (const LookupListRow& row : *rows) {
      // strtol gives 0 for a non-numeric oid text, so such a row is kept with oid 0, the same
      // value as "所有".
      refs.append(dbReference<T>(static_cast<oid_t>(std::strtol(row.oid.c_str(), nullptr, 10))));
      list.addItem(fromBig5(row.name));
    }
  }
  list.setCurrentIndex(0);
}

// A missing reply passes through as nullopt, which showPropertyPage turns into an empty grid and a
// paging failure.
std::optional<PropertyPage> shownPage(const std::optional<ListPage<PropertyListRow>>& reply) {
  if (!reply) return std::nullopt;
  return propertyPageOf(*reply);
}

}  // namespace

void TMainForm::setUpCriteria() {
  criteria = new PropertyCriteriaPanel(criteriaPanel);
  criteriaLayout->addWidget(criteria, 0, 0);
  // Search, Enter and clear all go through queryButtonClick, so paging restarts before each
  // search.
  connect(criteria, &PropertyCriteriaPanel::searchAsked, this, &TMainForm::queryButtonClick);
  connect(criteria, &PropertyCriteriaPanel::enterInCriteria, this, &TMainForm::queryButtonClick);
  connect(criteria, &PropertyCriteriaPanel::clearAsked, this, &TMainForm::clearButtonClick);
  // Enter in the unit box searches, then selects the floor box's text so the next floor can be
  // typed over it.
  connect(criteria, &PropertyCriteriaPanel::enterInUnit, this, [this] {
    queryButtonClick();
    criteria->floor->setFocus();
    criteria->floor->selectAll();
  });
  connect(criteria->searchBuildingButton, &QPushButton::clicked, searchBuildingAction, &QAction::trigger);
  // The button mirrors the action: clicks trigger the action, and the action's enabled state
  // drives the button. The copy on the next line covers the state the action already had before
  // the connection.
  connect(searchBuildingAction, &QAction::enabledChanged, criteria->searchBuildingButton, &QPushButton::setEnabled);
  criteria->searchBuildingButton->setEnabled(searchBuildingAction->isEnabled());
}

PropertyCriteria TMainForm::chosenCriteria() const {
  // The typed criteria come from the panel; the five lookup filters are then set to oids, where 0
  // means no filter.
  PropertyCriteria chosen = criteria->typedCriteria();
  chosen.category = chosenOid(*criteria->category, categoryRefs);
  chosen.type = chosenOid(*criteria->type, typeRefs);
  chosen.direction = chosenOid(*criteria->direction, directionRefs);
  chosen.detail = chosenOid(*criteria->detail, detailRefs);
  chosen.district = chosenOid(*criteria->district, districtRefs);
  return chosen;
}

void TMainForm::queryProperties() {
  session.touch();
  const PropertyCriteria chosen = chosenCriteria();
  const PropertyCondition condition = buildPropertyCondition(chosen);
  if (condition.refused) {
    // Nothing is sent: the grid keeps the last reply.
    Big5LineEdit* box = criteria->numberBox(*condition.refused);
    // The box holding the refused number gets the focus with its text selected, so the agent can
    // type over it.
    showInfo(mainMessage::numberWrong, this);
    box->setFocus();
    box->selectAll();
    return;
  }
  PropertyListRequest request;
  request.condition = condition.text;
  request.grossArea = chosen.grossArea;
  // The sort is sent as sortBy's raw index, so reordering its items changes the sort asked for.
  request.sort = criteria->sortBy->currentIndex();
  // The offset comes from paging, which startCriteriaSearch in queryButtonClick resets for a new
  // search.
  request.offset = paging.offset();
  showPropertyPage(shownPage(session.listProperties(request)));
}

void TMainForm::queryPropertiesByEmployee() {
  ChangedPropertyListRequest request;
  // The "所有" item sends 0 rather than one employee.
  request.employee = chosenOid(*updateEmployee, employeeRefs);
  // Both ends are sent as stamps of the pickers' times, exactly as shown; their order is not
  // checked.
  request.changed = {toDbDateTime(updateFrom->dateTime()).stamp, toDbDateTime(updateTo->dateTime()).stamp};
  request.offset = paging.offset();
  showPropertyPage(shownPage(session.listChangedProperties(request)));
}

void TMainForm::showPropertyPage(const std::optional<PropertyPage>& page) {
  if (page) {
    resultGrid->showRows(page->rows);
    // After a non-empty page, the first row becomes current in the current column, or in column 1
    // when no column is current (-1).
    if (!page->rows.empty()) grid->setCurrentCell(0, grid->currentColumn() < 0 ? 1 : grid->currentColumn());
    paging.showReply(page->total, static_cast<int32_t>(page->rows.size()));
  } else {
    // On failure the grid is emptied rather than left showing the previous rows.
    resultGrid->showRows({});
    paging.showFailure();
  }
  totalRecord->setText(QString::fromStdString(paging.totalText()));
  displayRecord->setText(QString::fromStdString(paging.displayText()));
  // The position is given for row 1, matching the first row made current above.
  selectRow->setText(QString::fromStdString(paging.positionText(1)));
  // The next and previous actions follow paging after every reply, a failure included.
  nextAction->setEnabled(paging.hasNext());
  previousAction->setEnabled(paging.hasPrevious());
}

void TMainForm::loadLookupLists() {
  // Each list is refilled together with its refs. The employee list feeds the change search's
  // updateEmployee box, not the criteria panel.
  fillLookup(session, listName::category, *criteria->category, categoryRefs);
  fillLookup(session, listName::type, *criteria->type, typeRefs);
  fillLookup(session, listName::direction, *criteria->direction, directionRefs);
  fillLookup(session, listName::detail, *criteria->detail, detailRefs);
  fillLookup(session, listName::district, *criteria->district, districtRefs);
  fillLookup(session, listName::employee, *updateEmployee, employeeRefs);
}

void TMainForm::queryButtonClick() {
  // Paging starts over, and the query that follows uses the offset this sets.
  paging.startCriteriaSearch();
  queryProperties();
}

void TMainForm::queryEmployeeButtonClick() {
  // Paging starts over for the change search before its first page.
  paging.startEmployeeSearch();
  queryPropertiesByEmployee();
}

void TMainForm::clearButtonClick() {
  // The selection is cleared only when it holds rows and the agent confirms. The typed criteria
  // are cleared and the search is rerun either way.
  if (!selection.empty() && confirmYesNo(mainMessage::askClearSelection, this)) {
    selection.clear();
    showSelection();
  }
  criteria->clearTexts();
  queryButtonClick();
}
