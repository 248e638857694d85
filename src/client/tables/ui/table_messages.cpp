/*
 * Tells the user why a table change failed and says whether its edit dialog should open again with
 * the user's texts.
 */
#include "client/tables/ui/table_messages.h"

#include "client/session/request_status.h"
#include "client/ui/refusal_text.h"
#include "shared/ui/message_boxes.h"

bool offerAgainAfterRefusal(const RequestStatus& status, const QString& refusal, const QString& unanswered,
                            QWidget* owner) {
  // A lost connection is checked first, so it is told with `unanswered` whatever other status the
  // request carries.
  if (status.lost) {
    showInfo(unanswered, owner);
    return true;
  }
  if (status.is(RequestStatus::conflict)) {
    showInfo(tableMessage::versionConflict, owner);
    return false;
  }
  showInfo(refusalText(status, refusal), owner);
  return true;
}
