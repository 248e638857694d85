// Adding, changing and deleting properties from the main window. Not built yet.
#include "client/main/ui/main_form.h"

void TMainForm::insertActionExecute() {}
void TMainForm::updateActionExecute() {}
void TMainForm::deleteActionExecute() {}
