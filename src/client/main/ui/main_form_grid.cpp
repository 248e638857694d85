// The result grid of the main window: its columns, paging, the building
// picker and printing. Not built yet.
#include "client/main/ui/main_form.h"

void TMainForm::setUpGrids() {}
void TMainForm::previousActionExecute() {}
void TMainForm::nextActionExecute() {}
void TMainForm::searchBuildingActionExecute() {}
void TMainForm::printActionExecute() {}
