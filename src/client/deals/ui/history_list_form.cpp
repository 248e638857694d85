/*
 * Plugs the sale-deal window into DealListForm: it builds a THistoryForm set up for the deal list,
 * shows a deal by oid through that window's own get, and saves by sending the window's
 * HistoryChange as an update of the oid. Prices use the sale unit.
 */
#include "client/deals/ui/history_list_form.h"

#include <QPushButton>

#include "client/deals/deal_amounts.h"
#include "client/deals/ui/deal_permissions.h"
#include "client/deals/ui/history_form.h"
#include "client/session/client_session.h"

THistoryListForm::THistoryListForm(ClientSession& session, QWidget* owner)
    : DealListForm(session, owner, DealKind::sale) {
  setWindowTitle(QStringLiteral("成交記錄列表"));
}

std::unique_ptr<DealWindow> THistoryListForm::createDealWindow() {
  auto window = std::make_unique<THistoryForm>(*session, this);
  prepareSaleDealWindow(*window, session->currentEmployee.permission, DealOpener::dealList);
  window->propertyButton->show();
  return window;
}

RequestStatus THistoryListForm::showDeal(DealWindow& window, oid_t oid) {
  // The cast holds because createDealWindow only ever makes a THistoryForm for this list.
  return static_cast<THistoryForm&>(window).showDeal(oid);
}

RequestStatus THistoryListForm::saveDeal(DealWindow& window, oid_t oid) {
  const HistoryChange change = static_cast<THistoryForm&>(window).change();
  return session->updateSaleDeal(oid, change);
}

double THistoryListForm::priceUnit() const { return salePriceUnit; }
