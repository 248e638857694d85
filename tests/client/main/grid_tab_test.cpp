// Tab leaves every list grid of the client for the window's next box (the
// arrows walk the rows), so no window traps the keyboard in its grid.
#include <gtest/gtest.h>

#include <QTableWidget>

#include <functional>
#include <memory>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/rent_form.h"
#include "client/deals/ui/rent_list_form.h"
#include "client/messages/ui/emp_msg_list_form.h"
#include "client/print/ui/mortgage_form.h"
#include "client/property/ui/property_form.h"
#include "client/session/client_session.h"
#include "client/staff/ui/employee_list_form.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/lookup_list_form.h"
#include "support/qt_app.h"

namespace {

// One window under test: name becomes the test's suffix through the generator passed to
// INSTANTIATE_TEST_SUITE_P, and open builds the window on the fixture's session and hands over
// ownership.
struct WindowCase {
  const char* name;
  std::function<std::unique_ptr<QWidget>(ClientSession&)> open;
};

// Each instantiation runs the same check on one window. SetUp makes sure a Qt application exists
// before open() builds any widget, because Qt widgets cannot be created without one.
class GridTab : public testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override { ensureQtApp(); }
  ClientSession session;  // not connected: building the windows asks nothing
};

TEST_P(GridTab, TabLeavesEveryGridOfTheWindow) {
  // The window and all its children are destroyed when the test ends, so no window outlives its
  // case.
  const std::unique_ptr<QWidget> window = GetParam().open(session);
  // findChildren searches recursively, so grids nested inside pages, panels or tabs of the window
  // are checked too.
  const QList<QTableWidget*> grids = window->findChildren<QTableWidget*>();
  // Without this a window with no grid would pass the loop vacuously; the assert also stops the
  // test before the loop.
  ASSERT_FALSE(grids.isEmpty());
  // With tabKeyNavigation off, Tab moves focus out of the grid instead of from cell to cell.
  // EXPECT lets every grid be checked, and the object name tells which one failed.
  for (const QTableWidget* grid : grids) EXPECT_FALSE(grid->tabKeyNavigation()) << grid->objectName().toStdString();
}

using Opened = std::unique_ptr<QWidget>;

// The name strings become test names, so each must be unique and made of letters, digits or
// underscores. The lookup list is opened on the district table only. The employee list, message
// list and mortgage form take their parent first, and the mortgage form does not use the session.
INSTANTIATE_TEST_SUITE_P(
    EveryListWindow, GridTab,
    testing::Values(
        WindowCase{"SaleDealList", [](ClientSession& s) -> Opened { return std::make_unique<THistoryListForm>(s, nullptr); }},
        WindowCase{"RentDealList", [](ClientSession& s) -> Opened { return std::make_unique<TRentListForm>(s, nullptr); }},
        WindowCase{"SaleDeal", [](ClientSession& s) -> Opened { return std::make_unique<THistoryForm>(s, nullptr); }},
        WindowCase{"RentDeal", [](ClientSession& s) -> Opened { return std::make_unique<TRentForm>(s, nullptr); }},
        WindowCase{"BuildingList", [](ClientSession& s) -> Opened { return std::make_unique<TBuildingListForm>(s, nullptr); }},
        WindowCase{"LookupList",
                   [](ClientSession& s) -> Opened { return std::make_unique<TLookupListForm>(LookupTable::district, s, nullptr); }},
        WindowCase{"EmployeeList", [](ClientSession& s) -> Opened { return std::make_unique<TEmployeeListForm>(nullptr, s); }},
        WindowCase{"MessageList", [](ClientSession& s) -> Opened { return std::make_unique<TEmpMsgListForm>(nullptr, s); }},
        WindowCase{"PropertyEditor", [](ClientSession& s) -> Opened { return std::make_unique<TPropertyForm>(s, nullptr); }},
        WindowCase{"Mortgage", [](ClientSession&) -> Opened { return std::make_unique<TMortgageForm>(nullptr); }}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
