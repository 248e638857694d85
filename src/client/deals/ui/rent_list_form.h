#pragma once
// The rent list "出租記錄列表": rent deals searched by date range and
// filters, viewed and changed one after another in TRentForm.
#include "client/deals/ui/deal_list_form.h"
#include "shared/records/rent.h"

class TRentListForm : public DealListForm {
  Q_OBJECT

 public:
  TRentListForm(ClientSession& session, QWidget* owner);

 protected:
  std::unique_ptr<DealWindow> createDealWindow() override;
  RequestStatus showDeal(DealWindow& window, oid_t oid) override;
  RequestStatus saveDeal(DealWindow& window, oid_t oid) override;
  double priceUnit() const override;

 private:
  // The deal as fetched for the showing: a save is made over it, so its
  // property stays the one stored.
  Rent shown_;
};
