/*
 * Turns the employee's permission mask into which controls of a sale or rent deal window may be
 * changed. rightsFor reduces the mask to two rights, one for the deal's own data and one for its
 * parties. prepareShared opens the controls both kinds share and shows the save button. Each
 * prepare function then opens its kind's own controls, and only with the deal-data right.
 */
#include "client/deals/ui/deal_permissions.h"

#include <QDateTimeEdit>
#include <QPushButton>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/rent_form.h"
#include "client/ui/big5_memo.h"
#include "shared/records/permissions.h"
#include "shared/ui/big5_line_edit.h"

namespace {

// Which parts of a deal window the employee may change.
struct DealRights {
  bool dealData;  // date, amount, remark, mandate and the kind's own fields
  bool parties;   // seller or landlord, buyer or tenant, agency
};

// From the property editor the owner permission is never read, so a mask with the change bit but
// without the owner bit still opens the parties there.
DealRights rightsFor(int32_t mask, Permission change, Permission owner, DealOpener opener) {
  const bool changes = hasPermission(mask, change);
  if (opener == DealOpener::propertyEditor) return {changes, changes};
  return {changes, hasPermission(mask, owner)};
}

void prepareShared(DealWindow& window, int32_t mask, DealRights rights) {
  if (rights.dealData)
    for (QWidget* control : std::initializer_list<QWidget*>{window.remark, window.book, window.price, window.transDate})
      DealWindow::makeEditable(control);
  if (rights.parties)
    for (QWidget* control : std::initializer_list<QWidget*>{window.sell, window.buy, window.agent})
      DealWindow::makeEditable(control);
  // A hidden save button also makes F4 do nothing, because DealWindow::saveActionExecute returns
  // while the button is hidden.
  window.saveButton->setVisible(rights.dealData || rights.parties);
  if (!hasPermission(mask, permManageMandates)) window.bookPanel->hide();
}

}  // namespace

void prepareSaleDealWindow(THistoryForm& window, int32_t mask, DealOpener opener) {
  const DealRights rights = rightsFor(mask, permChangeSales, permChangeSaleOwner, opener);
  prepareShared(window, mask, rights);
  // Without the deal-data right, the kind's own controls and the contact buttons stay as built,
  // even when the parties right holds.
  if (!rights.dealData) return;
  DealWindow::makeEditable(window.liability);
  // From the property editor the contact buttons are never shown here.
  if (opener == DealOpener::dealList)
    for (QPushButton* button : {window.insertContact, window.updateContact, window.deleteContact}) button->show();
}

void prepareRentDealWindow(TRentForm& window, int32_t mask, DealOpener opener) {
  const DealRights rights = rightsFor(mask, permChangeRents, permChangeRentOwner, opener);
  prepareShared(window, mask, rights);
  if (!rights.dealData) return;
  for (QWidget* control : std::initializer_list<QWidget*>{window.rentFrom, window.rentTo, window.info, window.contact,
                                                          window.tel})
    DealWindow::makeEditable(control);
}
