// The property editor's sale-deal and rent-deal tabs and the four deal
// buttons of its bottom panel. Their place is laid out with the window; what
// they do comes with the deal windows.
#include "client/property/ui/property_form.h"

void TPropertyForm::PageControl1Change(int) {}
void TPropertyForm::toHistoryButtonClick() {}
void TPropertyForm::addHistoryButtonClick() {}
void TPropertyForm::viewHistoryClick() {}
void TPropertyForm::deleteHistoryClick() {}
void TPropertyForm::toRentButtonClick() {}
void TPropertyForm::addRentButtonClick() {}
void TPropertyForm::viewRentButtonClick() {}
void TPropertyForm::deleteRentClick() {}
