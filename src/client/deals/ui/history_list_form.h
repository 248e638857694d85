#pragma once
// The sale-deal list "成交記錄列表": sale deals searched by date range and
// filters, viewed and changed one after another in THistoryForm.
//
//   THistoryListForm list(session, owner);
//   list.pickBuilding = ...; list.setLookups(districts, types); list.queryDeals(); execModal(list);
#include "client/deals/ui/deal_list_form.h"

class THistoryListForm : public DealListForm {
  Q_OBJECT

 public:
  THistoryListForm(ClientSession& session, QWidget* owner);

 protected:
  std::unique_ptr<DealWindow> createDealWindow() override;
  RequestStatus showDeal(DealWindow& window, oid_t oid) override;
  RequestStatus saveDeal(DealWindow& window, oid_t oid) override;
  double priceUnit() const override;
};
