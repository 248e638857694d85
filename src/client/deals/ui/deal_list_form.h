#pragma once
// What the sale-deal list and the rent list share: the filters, the date
// range, the paged and sorted grid, printing, the building picker, and the
// view loop that shows one deal after the other in a deal window, walking
// across page boundaries. Each list says what differs: its captions, its
// condition, and how a deal is shown and saved.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/deals/ui/deal_viewers.h"
#include "client/lists/list_paging.h"
#include "client/session/request_status.h"
#include "client/tables/ui/lookup_filter.h"
#include "shared/wire/list_requests.h"

class Big5LineEdit;
class ClientSession;
class DealWindow;
class PagingBar;
class QAction;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableWidget;
struct WalkStep;

class DealListForm : public QDialog {
  Q_OBJECT

 public:
  // Grid columns the view loop reads.
  enum Column { oidColumn = 0, dateColumn = 1, districtColumn = 3, buildingColumn = 4, floorColumn = 5,
                unitColumn = 6, areaColumn = 7, priceColumn = 9, unitPriceColumn = 10 };

  ClientSession* session;
  // The building list as a picker: the chosen building's name, or nothing
  // when the user closed it. Unset, F7 does nothing.
  std::function<std::optional<QString>(QWidget* owner)> pickBuilding;
  // How the deal windows opened from the list show a property and an event.
  DealViewers dealViewers;
  // The rows of items 1..n of the district and type filters (item 0 is "所有").
  std::vector<int32_t> districtRefs;
  std::vector<int32_t> typeRefs;
  ListPaging paging{dateColumn};

  QWidget* actionPanel;
  QComboBox* district;
  Big5LineEdit* building;
  QPushButton* buildingButton;
  Big5LineEdit* floor;
  Big5LineEdit* unit;
  QComboBox* type;
  Big5LineEdit* buysell;
  QLabel* buysellLabel;
  QDateTimeEdit* fromDate;
  QDateTimeEdit* toDate;
  QLabel* priceLabel;
  Big5LineEdit* priceFrom;
  Big5LineEdit* priceTo;
  Big5LineEdit* contact;
  Big5LineEdit* tel;
  Big5LineEdit* book;
  Big5LineEdit* remark;
  Big5LineEdit* agent;
  QPushButton* queryButton;
  // The paging bar, which turns the pages and holds their controls.
  PagingBar* pagingBar;
  QTableWidget* grid;
  QAction* viewAction;
  QAction* printAction;
  QAction* helpAction;
  QAction* closeAction;
  QAction* previousAction;
  QAction* nextAction;
  QAction* searchBuildingAction;

  // The district and type filters as the opener's lists of the same tables
  // offer them (nothing is fetched); "所有" chosen.
  void setLookups(const LookupChoices& districts, const LookupChoices& types);
  // The page at the current offset with the current filters and sort.
  void queryDeals();

  void queryButtonClick();
  void floorKeyPress(QWidget* edit);
  void unitKeyPress();
  void previousActionExecute();
  void nextActionExecute();
  void gridHeaderPress(int column);
  void gridDblClick();
  void viewActionExecute();
  void searchBuildingActionExecute();
  void printActionExecute();
  void helpActionExecute();
  void closeActionExecute();

 public slots:
  void reject() override;

 protected:
  // Builds the window; the derived constructor sets the texts that differ.
  DealListForm(ClientSession& session, QWidget* owner, DealKind kind);
  DealKind kind() const { return kind_; }

  // The deal window of one view action, prepared for the employee.
  virtual std::unique_ptr<DealWindow> createDealWindow() = 0;
  // Fetches the deal into the window: the get's status.
  virtual RequestStatus showDeal(DealWindow& window, oid_t oid) = 0;
  // Sends the window's deal; its amount has been checked.
  virtual RequestStatus saveDeal(DealWindow& window, oid_t oid) = 0;
  // The amount unit of the price per foot column.
  virtual double priceUnit() const = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Enter on a focused button presses it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildFilters(QWidget* panel);
  void buildPagingBar();
  void showRows(const std::vector<std::vector<std::string>>& rows);
  // One showing of the view loop: the result of the deal window, or nothing
  // when the deal cannot be shown.
  std::optional<int> showRow(DealWindow& window, int row);
  // A saved deal's row: its date, its amount as typed, the price per foot.
  void saveRow(DealWindow& window, int row);
  // Takes the walk's step, across a page boundary; false when the walk ends
  // (the window closed, or a page emptied meanwhile).
  bool walk(const WalkStep& step);

  DealKind kind_;
};
