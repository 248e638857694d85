// The message list of the main window. Not built yet: with no list to show,
// the button only re-arms the announcement of new messages.
#include "client/main/ui/main_form.h"

void TMainForm::showMessageList() {}
void TMainForm::refreshMessageList() {}
