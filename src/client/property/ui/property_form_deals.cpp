// The property editor's sale-deal and rent-deal tabs and the four deal
// buttons of its bottom panel. The lists load once per record shown, when
// their tab is first chosen. Creating or deleting a deal carries the
// window's version byte and moves it on, as the server stamps the property;
// changing a deal carries none.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>
#include <type_traits>

#include "client/deals/conversion_remarks.h"
#include "client/deals/deal_amounts.h"
#include "client/deals/ui/deal_messages.h"
#include "client/deals/ui/deal_permissions.h"
#include "client/deals/ui/history_form.h"
#include "client/deals/ui/new_deal_dialogs.h"
#include "client/deals/ui/rent_form.h"
#include "client/property/property_amounts.h"
#include "client/property/sub_record_rows.h"
#include "client/property/ui/deal_property_view.h"
#include "client/property/ui/property_form.h"
#include "client/property/ui/property_messages.h"
#include "client/session/client_session.h"
#include "client/ui/big5_memo.h"
#include "client/ui/list_window.h"
#include "client/ui/refusal_text.h"
#include "platform/big5.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/wire/record_requests.h"

namespace {

// Columns of historyGrid and rentGrid.
enum DealColumn { oidColumn, dateColumn, sellColumn, buyColumn, priceColumn, agentColumn };

QString fromBig5Text(const std::string& text) { return QString::fromStdString(big5ToUtf8(text)); }

void loadDealList(TPropertyForm& form, DealKind kind) {
  QTableWidget& grid = kind == DealKind::sale ? *form.historyGrid : *form.rentGrid;
  const auto rows = form.session->listPropertyDeals(kind, form.propertyRef.getOid());
  grid.setRowCount(0);
  if (!rows) return;
  grid.setRowCount(static_cast<int>(rows->size()));
  for (int r = 0; r < grid.rowCount(); ++r) {
    const PropertyDealRow& row = (*rows)[static_cast<std::size_t>(r)];
    const std::string cells[] = {row.oid, formatDate(dbDateTime(row.transDate)), row.sell, row.buy, row.price, row.agent};
    for (int c = 0; c < 6; ++c) setCellText(grid, r, c, fromBig5Text(cells[c]));
  }
}

// A new deal goes to the top of its list.
template <class Deal>
void addDealAtTop(QTableWidget& grid, int32_t oid, const Deal& deal) {
  grid.insertRow(0);
  const QString cells[] = {QString::number(oid), QString::fromStdString(formatDate(deal.transDate)),
                           fromBig5Text(deal.sell), fromBig5Text(deal.buy),
                           QString::fromStdString(dealAmountText(deal.price)), fromBig5Text(deal.agent)};
  for (int c = 0; c < 6; ++c) setCellText(grid, 0, c, cells[c]);
  grid.selectRow(0);
}

// A row changed in a deal window, as the list shows it.
void showSavedRow(QTableWidget& grid, int r, const DealWindow& window) {
  setCellText(grid, r, dateColumn, QString::fromStdString(formatDate(toDbDateTime(window.transDate->dateTime()))));
  setCellText(grid, r, sellColumn, window.sell->text());
  setCellText(grid, r, buyColumn, window.buy->text());
  setCellText(grid, r, priceColumn, window.price->text());
}

}  // namespace

void TPropertyForm::PageControl1Change(int page) {
  if (propertyRef.isNull()) return;
  if (page == salesPage && historyGrid->rowCount() == 0) loadDealList(*this, DealKind::sale);
  if (page == rentsPage && rentGrid->rowCount() == 0) loadDealList(*this, DealKind::rent);
}

namespace {

// Shows the tab and loads its list as choosing it would.
void showDealPage(TPropertyForm& form, int page) {
  if (form.PageControl1->currentIndex() != page) form.PageControl1->setCurrentIndex(page);
  else form.PageControl1Change(page);
}

// Every deal button needs a stored property.
bool propertyStored(TPropertyForm& form) {
  if (!form.propertyRef.isNull()) return true;
  showInfo(dealMessage::saveFirst, &form);
  return false;
}

}  // namespace

namespace {

// What tells the four new-deal buttons apart.
template <class Deal>
struct NewDeal {
  DealInsert how;  // converts the property's sale or letting, or adds a deal beside it
  QString refused;
  QString stored;
  // Takes the property's texts that go with the deal.
  std::function<void(Deal&)> takeFromProperty = {};
  // Shows what the server changed on the property when it stored the deal.
  std::function<void(const Deal&)> showConversion = {};
};

// The new-deal dialog on the deal's tab, with the owner as seller and the
// property's asked amount; on OK the deal is sent with the window's version
// and put at the top of its list.
template <class Dialog, class Deal>
void addNewDeal(TPropertyForm& form, const NewDeal<Deal>& kind) {
  constexpr bool sale = std::is_same_v<Deal, History>;
  if (!propertyStored(form)) return;
  showDealPage(form, sale ? TPropertyForm::salesPage : TPropertyForm::rentsPage);
  Dialog dialog(&form);
  dialog.sell->setText(form.ownerName->text());
  dialog.price->setText((sale ? form.price : form.rent)->text());
  Deal deal;
  RequestStatus status;
  // A connection lost on the way shows the dialog again as it was typed; the
  // next save logs in again first.
  do {
    if (execModal(dialog) != ModalResult::ok) return;
    dialog.fillRecord(deal);
    deal.property = form.propertyRef;
    deal.createEmployee = dbReference<Employee>(form.session->currentEmployee.oid);
    if (kind.takeFromProperty) kind.takeFromProperty(deal);
    status = form.session->insertDeal(deal, form.version, kind.how);
    if (!status.isNewOid()) showInfo(refusalText(status, kind.refused), &form);
  } while (status.lost);
  if (!status.isNewOid()) return;
  if (kind.showConversion) kind.showConversion(deal);
  addDealAtTop(sale ? *form.historyGrid : *form.rentGrid, status.code, deal);
  form.version = nextVersion(form.version);
  showInfo(kind.stored, &form);
}

}  // namespace

void TPropertyForm::toHistoryButtonClick() {
  addNewDeal<TDealForm>(*this, NewDeal<History>{
      .how = DealInsert::convert,
      .refused = propertyMessage::cannotConvertToSale,
      .stored = propertyMessage::saleConverted,
      .takeFromProperty =
          [this](History& deal) {
            deal.liability = liability->big5Text();
            deal.book = book->big5Text();
            deal.remark = saleConversionRemark(remark->big5Text(),
                                               {key->big5Text(), checkDate->big5Text(), check_id->big5Text(),
                                                ownerAddress->big5Text(), ownerCompany->big5Text(), contact->big5Text()});
          },
      // The server has made the buyer the owner and moved the contacts and
      // events to the deal.
      .showConversion =
          [this](const History& deal) {
            ownerName->setBig5Text(deal.buy);
            for (Big5LineEdit* edit : {key, checkDate, check_id, ownerAddress, ownerCompany, contact}) edit->clear();
            remark->clear();
            book->clear();
            price->setText(QStringLiteral("0"));
            showAverage(*price, priceUnit, *averagePrice);
            contactGrid->setRowCount(0);
            eventGrid->setRowCount(0);
          },
  });
}

void TPropertyForm::addHistoryButtonClick() {
  addNewDeal<TDealForm>(*this, NewDeal<History>{.how = DealInsert::add,
                                                .refused = propertyMessage::cannotAddSale,
                                                .stored = propertyMessage::saleAdded});
}

void TPropertyForm::toRentButtonClick() {
  addNewDeal<TRentDealForm>(*this, NewDeal<Rent>{
      .how = DealInsert::convert,
      .refused = propertyMessage::cannotConvertToRent,
      .stored = propertyMessage::rentConverted,
      .takeFromProperty =
          [this](Rent& deal) {
            deal.book = book->big5Text();
            deal.remark = rentConversionRemark(remark->big5Text(), key->big5Text());
          },
      // The server has moved the events to the deal and cleared the letting terms.
      .showConversion =
          [this](const Rent&) {
            eventGrid->setRowCount(0);
            rent->setText(QStringLiteral("0"));
            showAverage(*rent, rentUnit, *averageRent);
            remark->clear();
            book->clear();
            key->clear();
          },
  });
}

void TPropertyForm::addRentButtonClick() {
  addNewDeal<TRentDealForm>(*this, NewDeal<Rent>{.how = DealInsert::add,
                                                 .refused = propertyMessage::cannotAddRent,
                                                 .stored = propertyMessage::rentAdded,
                                                 .takeFromProperty =
                                                     [this](Rent& deal) {
                                                       deal.remark = remark->big5Text();
                                                       deal.book = book->big5Text();
                                                     }});
}

namespace {

// Copies the property's place into a deal window and sets the walk's buttons.
void showPlace(TPropertyForm& form, DealWindow& window, const QTableWidget& grid, int r) {
  window.district->setText(form.district->text());
  window.building->setText(form.building->text());
  window.floor->setText(form.floor->text());
  window.unit->setText(form.unit->text());
  window.previousButton->setVisible(r > 0);
  window.nextButton->setVisible(r < grid.rowCount() - 1);
}

// The walk's next row after a deal window closed with `result`; -1 ends it.
int walkedRow(const QTableWidget& grid, int r, int result) {
  if (result == ModalResult::previous && r > 0) return r - 1;
  if (result == ModalResult::next && r < grid.rowCount() - 1) return r + 1;
  return -1;
}

}  // namespace

// A save refused by the server shows the deal again as stored; one whose
// connection was lost on the way shows it again as typed (the next save logs
// in again first).
void TPropertyForm::viewHistoryClick() {
  int r = selectedDataRow(*historyGrid);
  if (r < 0) return;
  THistoryForm window(*session, this);
  window.viewers = propertyEditorViewers();
  prepareSaleDealWindow(window, session->currentEmployee.permission, DealOpener::propertyEditor);
  bool fetch = true;
  while (r >= 0) {
    const oid_t oid = rowOid(*historyGrid, r);
    if (fetch) {
      historyGrid->selectRow(r);
      showPlace(*this, window, *historyGrid, r);
      if (!window.showDeal(oid).isDone()) {
        showInfo(dealMessage::cannotShow, this);
        return;
      }
    }
    fetch = true;
    const int result = execModal(window);
    if (result == ModalResult::ok) {
      const HistoryChange change = window.change();
      const RequestStatus status = session->updateSaleDeal(oid, change);
      if (status.accepted()) {
        showSavedRow(*historyGrid, r, window);
        return;
      }
      showInfo(refusalText(status, dealMessage::cannotChange), this);
      fetch = !status.lost;
      continue;
    }
    r = walkedRow(*historyGrid, r, result);
  }
}

void TPropertyForm::viewRentButtonClick() {
  int r = selectedDataRow(*rentGrid);
  if (r < 0) return;
  TRentForm window(*session, this);
  window.viewers = propertyEditorViewers();
  prepareRentDealWindow(window, session->currentEmployee.permission, DealOpener::propertyEditor);
  bool fetch = true;
  Rent deal;
  while (r >= 0) {
    const oid_t oid = rowOid(*rentGrid, r);
    if (fetch) {
      rentGrid->selectRow(r);
      showPlace(*this, window, *rentGrid, r);
      deal = Rent();
      if (!window.showDeal(oid, deal).isDone()) {
        showInfo(dealMessage::cannotShow, this);
        return;
      }
    }
    fetch = true;
    const int result = execModal(window);
    if (result == ModalResult::ok) {
      // Over the fetched record: the deal keeps its property.
      Rent changed = deal;
      window.fillRecord(changed);
      changed.createEmployee = dbReference<Employee>(session->currentEmployee.oid);
      const RequestStatus status = session->update(oid, changed);
      if (status.accepted()) {
        showSavedRow(*rentGrid, r, window);
        return;
      }
      showInfo(refusalText(status, dealMessage::cannotChange), this);
      fetch = !status.lost;
      continue;
    }
    r = walkedRow(*rentGrid, r, result);
  }
}

namespace {

// Deletes the selected deal of the grid; true when it is gone.
bool deleteDeal(TPropertyForm& form, QTableWidget& grid, DealKind kind) {
  const int r = selectedDataRow(grid);
  if (r < 0) return false;
  if (!confirmYesNo(propertyMessage::askDeleteSale(cellText(grid, r, dateColumn)), &form)) return false;
  const RequestStatus status = form.session->removeDeal(kind, rowOid(grid, r), form.version);
  if (!status.isDone()) {
    showInfo(refusalText(status, dealMessage::notDeleted), &form);
    return false;
  }
  grid.removeRow(r);
  form.version = nextVersion(form.version);
  return true;
}

}  // namespace

void TPropertyForm::deleteHistoryClick() { deleteDeal(*this, *historyGrid, DealKind::sale); }

void TPropertyForm::deleteRentClick() { deleteDeal(*this, *rentGrid, DealKind::rent); }
