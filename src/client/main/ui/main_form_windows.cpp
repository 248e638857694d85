// The windows behind the main window's buttons: the sale-deal and rent
// lists, the settings hub, and the building list kept for the session.
// Not built yet.
#include "client/main/ui/main_form.h"

#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/setting_form.h"

void TMainForm::historyButtonClick() {}
void TMainForm::rentButtonClick() {}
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
