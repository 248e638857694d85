/*
 * Plugs the rent window into DealListForm, renames its labels for rent, and keeps the last fetched
 * Rent. A save is built on that Rent rather than from the window alone, so fields the window does
 * not edit are sent back as they were stored.
 */
#include "client/deals/ui/rent_list_form.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "client/deals/deal_amounts.h"
#include "client/deals/ui/deal_permissions.h"
#include "client/deals/ui/rent_form.h"
#include "client/session/client_session.h"

TRentListForm::TRentListForm(ClientSession& session, QWidget* owner) : DealListForm(session, owner, DealKind::rent) {
  setWindowTitle(QStringLiteral("出租記錄列表"));
  priceLabel->setText(QStringLiteral("租價:"));
  buysellLabel->setText(QStringLiteral("業主租客:"));
  // The action says what the window does; its button keeps the caption
  // "更改 F3" it was made with.
  viewAction->setText(QStringLiteral("檢視 F3"));
}

std::unique_ptr<DealWindow> TRentListForm::createDealWindow() {
  auto window = std::make_unique<TRentForm>(*session, this);
  prepareRentDealWindow(*window, session->currentEmployee.permission, DealOpener::dealList);
  window->propertyButton->show();
  return window;
}

RequestStatus TRentListForm::showDeal(DealWindow& window, oid_t oid) {
  Rent fetched;
  const RequestStatus status = static_cast<TRentForm&>(window).showDeal(oid, fetched);
  // shown_ is replaced only on a done get, so a failed show leaves the last good deal as the base
  // for a save.
  if (status.isDone()) shown_ = fetched;
  return status;
}

RequestStatus TRentListForm::saveDeal(DealWindow& window, oid_t oid) {
  // Starts from the stored deal; fillRecord then overwrites only what the window edits.
  Rent changed = shown_;
  static_cast<TRentForm&>(window).fillRecord(changed);
  // The saving employee replaces the record's employee on every save.
  changed.createEmployee = dbReference<Employee>(session->currentEmployee.oid);
  return session->update(oid, changed);
}

double TRentListForm::priceUnit() const { return rentPriceUnit; }
