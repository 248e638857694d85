// The message list of the main window: shown modally from 員工信息 and
// reloaded by the timer while it is open.
#include "client/main/ui/main_form.h"

#include "client/messages/ui/emp_msg_list_form.h"
#include "shared/ui/modal_seam.h"

void TMainForm::showMessageList() {
  TEmpMsgListForm list(this, session);
  empMsgListForm = &list;
  execModal(list);
  empMsgListForm = nullptr;
}

void TMainForm::refreshMessageList() {
  if (empMsgListForm != nullptr) empMsgListForm->timerRefresh();
}
