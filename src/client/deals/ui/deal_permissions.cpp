#include "client/deals/ui/deal_permissions.h"

#include <QDateTimeEdit>
#include <QPushButton>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/rent_form.h"
#include "client/property/ui/big5_memo.h"
#include "shared/records/permissions.h"
#include "shared/ui/big5_line_edit.h"

namespace {

void prepareShared(DealWindow& window, int32_t mask, Permission change, Permission owner) {
  const bool changes = hasPermission(mask, change);
  const bool owners = hasPermission(mask, owner);
  if (changes)
    for (QWidget* control : std::initializer_list<QWidget*>{window.remark, window.book, window.price, window.transDate})
      DealWindow::makeEditable(control);
  if (owners)
    for (QWidget* control : std::initializer_list<QWidget*>{window.sell, window.buy, window.agent})
      DealWindow::makeEditable(control);
  window.saveButton->setVisible(changes || owners);
  if (!hasPermission(mask, permManageMandates)) window.bookPanel->hide();
}

}  // namespace

void prepareSaleDealWindow(THistoryForm& window, int32_t mask) {
  prepareShared(window, mask, permChangeSales, permChangeSaleOwner);
  if (!hasPermission(mask, permChangeSales)) return;
  DealWindow::makeEditable(window.liability);
  for (QPushButton* button : {window.insertContact, window.updateContact, window.deleteContact}) button->show();
}

void prepareRentDealWindow(TRentForm& window, int32_t mask) {
  prepareShared(window, mask, permChangeRents, permChangeRentOwner);
  if (!hasPermission(mask, permChangeRents)) return;
  for (QWidget* control : std::initializer_list<QWidget*>{window.rentFrom, window.rentTo, window.info, window.contact,
                                                          window.tel})
    DealWindow::makeEditable(control);
}
