// The windows behind the main window's buttons: the sale-deal and rent
// lists, the settings hub, and the building list kept for the session.
// Not built yet.
#include "client/main/ui/main_form.h"

void TMainForm::historyButtonClick() {}
void TMainForm::rentButtonClick() {}
void TMainForm::settingButtonClick() {}
void TMainForm::createBuildingList() {}
void TMainForm::freeBuildingList() {}
