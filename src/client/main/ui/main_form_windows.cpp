// The windows behind the main window's buttons: the sale-deal and rent
// lists, the settings hub, and the building list kept for the session.
#include "client/main/ui/main_form.h"

#include <optional>

#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/rent_list_form.h"
#include "client/property/ui/deal_property_view.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/setting_form.h"
#include "shared/ui/modal_seam.h"

namespace {

// A deal list opened from the main window: its filters from the lookup
// tables, F7 through the kept building list, a deal's property and events
// in the property editor's windows, the first page queried.
void runDealList(DealListForm& list, TBuildingListForm* buildingList) {
  list.dealViewers = propertyEditorViewers();
  list.pickBuilding = [buildingList](QWidget*) -> std::optional<QString> {
    if (!buildingList || !buildingList->pick()) return std::nullopt;
    return buildingList->selectedCell(TBuildingListForm::nameColumn);
  };
  list.loadLookups();
  list.queryDeals();
  execModal(list);
}

}  // namespace

void TMainForm::historyButtonClick() {
  THistoryListForm list(session, this);
  runDealList(list, buildingListForm);
}

void TMainForm::rentButtonClick() {
  TRentListForm list(session, this);
  runDealList(list, buildingListForm);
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
