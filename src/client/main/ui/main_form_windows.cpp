// The windows behind the main window's buttons: the sale-deal and rent
// lists, the settings hub, and the building list kept for the session.
#include "client/main/ui/main_form.h"

#include <QComboBox>

#include <optional>

#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/rent_list_form.h"
#include "client/property/ui/deal_property_view.h"
#include "client/search/ui/property_criteria_panel.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/setting_form.h"
#include "shared/ui/modal_seam.h"

namespace {

// The items after "所有" of one of the criteria's lookup lists, with the rows
// behind them.
template <class T>
LookupChoices choicesOf(const QComboBox& list, const dbArray<dbReference<T>>& refs) {
  LookupChoices choices;
  for (std::size_t i = 0; i < refs.length(); ++i) {
    choices.rows.push_back(refs[i].getOid());
    choices.names.append(list.itemText(static_cast<int>(i) + 1));
  }
  return choices;
}

// A deal list opened from the main window: its filters copied from the
// criteria's lists (opening it asks the server for nothing but its first
// page), F7 through the kept building list, a deal's property and events in
// the property editor's windows, the first page queried.
void runDealList(TMainForm& main, DealListForm& list) {
  TBuildingListForm* buildingList = main.buildingListForm;
  list.dealViewers = propertyEditorViewers();
  list.pickBuilding = [buildingList](QWidget*) -> std::optional<QString> {
    if (!buildingList || !buildingList->pick()) return std::nullopt;
    return buildingList->selectedCell(TBuildingListForm::nameColumn);
  };
  list.setLookups(choicesOf(*main.criteria->district, main.districtRefs),
                  choicesOf(*main.criteria->type, main.typeRefs));
  list.queryDeals();
  execModal(list);
}

}  // namespace

void TMainForm::historyButtonClick() {
  THistoryListForm list(session, this);
  runDealList(*this, list);
}

void TMainForm::rentButtonClick() {
  TRentListForm list(session, this);
  runDealList(*this, list);
}

void TMainForm::settingButtonClick() {
  runSettingForm(this, session, buildingListForm, employeeListOpener);
  // The hub's windows may have changed the lookup tables.
  if (session.connected()) loadLookupLists();
}

// Once, after the first login: its filters, page and sort last the session.
void TMainForm::createBuildingList() {
  if (buildingListForm) return;
  buildingListForm = new TBuildingListForm(session, this);
  buildingListForm->loadDistricts();
}

void TMainForm::freeBuildingList() {
  delete buildingListForm;
  buildingListForm = nullptr;
}
