// The property search of the main window: the criteria panel, the condition
// text, the two searches and the lookup lists. Not built yet: the searches
// only reset the idle count, so the session upkeep behaves as it will.
#include "client/main/ui/main_form.h"

void TMainForm::queryProperties() { session.touch(); }
void TMainForm::queryPropertiesByEmployee() {}
void TMainForm::loadLookupLists() {}

void TMainForm::queryButtonClick() {
  offset = 0;
  queryByEmployee = false;
  queryProperties();
}

void TMainForm::queryEmployeeButtonClick() {
  queryByEmployee = true;
  offset = 0;
  queryPropertiesByEmployee();
}

void TMainForm::clearButtonClick() { queryButtonClick(); }
