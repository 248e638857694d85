// The main window's 成交記錄 and 出租記錄 buttons open the deal lists, whose
// F7 picks a building through the main window's kept building list.
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTableWidget>

#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/rent_list_form.h"
#include "client/main/main_window_fixture.h"
#include "client/main/ui/main_form.h"
#include "client/property/property_form_fixture.h"
#include "client/tables/ui/building_list_form.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"

namespace {

using MainWindowDealsTest = propertytest::PropertySeeding<clienttest::MainWindowTest>;

TEST_F(MainWindowDealsTest, ButtonsOpenTheListsAndF7PicksABuilding) {
  const oid_t p = seedProperty("12");
  const int32_t yesterday = static_cast<int32_t>(QDateTime::currentSecsSinceEpoch()) - 86400;
  History sale;
  sale.property = dbReference<Property>(p);
  sale.transDate = dbDateTime(yesterday);
  sale.price = 450;
  stored().add(sale);
  Rent rent;
  rent.property = dbReference<Property>(p);
  rent.transDate = dbDateTime(yesterday);
  rent.price = 12;
  stored().add(rent);
  auto form = loggedInForm();

  modal().answer("THistoryListForm", [&](const ModalShown& d) {
    auto& list = static_cast<THistoryListForm&>(d.dialog);
    EXPECT_EQ(list.grid->rowCount(), 1);
    EXPECT_EQ(list.district->itemText(1), QStringLiteral("沙田"));
    list.building->setText("NOTHING");
    list.queryButtonClick();
    EXPECT_EQ(list.grid->rowCount(), 0);
    modal().answer("TBuildingListForm", [](const ModalShown& picker) {
      auto& buildings = static_cast<TBuildingListForm&>(picker.dialog);
      buildings.grid->selectRow(0);
      return ModalResult::ok;
    });
    list.searchBuildingAction->trigger();
    EXPECT_EQ(list.building->text(), QStringLiteral("沙田花園"));
    EXPECT_EQ(list.grid->rowCount(), 1);
    return ModalResult::cancel;
  });
  click(form->historyButton);
  modal().answer("TRentListForm", [](const ModalShown& d) {
    EXPECT_EQ(static_cast<TRentListForm&>(d.dialog).grid->rowCount(), 1);
    return ModalResult::cancel;
  });
  click(form->rentButton);
  EXPECT_TRUE(modal().allAnswered());
}

}  // namespace
