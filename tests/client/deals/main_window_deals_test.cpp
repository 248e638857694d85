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
#include "client/search/ui/property_criteria_panel.h"
#include "client/property/property_form_fixture.h"
#include "client/tables/screenshot.h"
#include "client/tables/ui/building_list_form.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/protocol/protocol.h"
#include "shared/ui/modal_results.h"

namespace {

using MainWindowDealsTest = propertytest::PropertySeeding<clienttest::MainWindowTest>;

TEST_F(MainWindowDealsTest, ButtonsOpenTheListsAndF7PicksABuilding) {
  const oid_t p = seedProperty("12");
  // Both deals are dated yesterday, inside the lists' first date range.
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

  // The list is answered when the click opens it. It starts with the one seeded sale.
  modal().answer("THistoryListForm", [&](const ModalShown& d) {
    auto& list = static_cast<THistoryListForm&>(d.dialog);
    EXPECT_EQ(list.grid->rowCount(), 1);
    // The district filter has the seeded district at index 1.
    EXPECT_EQ(list.district->itemText(1), QStringLiteral("沙田"));
    // A building name that matches nothing empties the grid when searched.
    list.building->setText("NOTHING");
    list.queryButtonClick();
    EXPECT_EQ(list.grid->rowCount(), 0);
    modal().answer("TBuildingListForm", [](const ModalShown& picker) {
      auto& buildings = static_cast<TBuildingListForm&>(picker.dialog);
      buildings.grid->selectRow(0);
      return ModalResult::ok;
    });
    // F7's action opens the building picker. Choosing its first row with ok writes that building
    // into the filter and searches again, which brings the sale back.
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
  // The rent list opens the same way and shows the one seeded rent.
  click(form->rentButton);
  EXPECT_TRUE(modal().allAnswered());
}

// Collects the item texts in order, so that two combo boxes can be compared.
QStringList itemsOf(const QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

// Each list takes the main window's district and type lists as they are:
// opening it sends its first search and nothing before it.
TEST_F(MainWindowDealsTest, OpeningADealListSendsOnlyItsFirstSearch) {
  seedProperty("12");
  auto form = loggedInForm();
  const struct {
    const char* dialog;
    QPushButton* button;
  } lists[] = {{"THistoryListForm", form->historyButton}, {"TRentListForm", form->rentButton}};
  for (const auto& opened : lists) {
    // List and get commands are counted before the click, so only the requests of the opening are
    // measured.
    const int requestsBefore = server().commandsBegun(command::list) + server().commandsBegun(command::get);
    modal().answer(opened.dialog, [&](const ModalShown& d) {
      auto& list = static_cast<DealListForm&>(d.dialog);
      // Exactly one more request is made, the search, because the district and type lists come
      // from the main window.
      EXPECT_EQ(server().commandsBegun(command::list) + server().commandsBegun(command::get), requestsBefore + 1)
          << opened.dialog << ": the first search alone";
      EXPECT_EQ(itemsOf(*list.district), itemsOf(*form->criteria->district)) << opened.dialog;
      EXPECT_EQ(itemsOf(*list.type), itemsOf(*form->criteria->type)) << opened.dialog;
      std::vector<int32_t> mainRows;
      for (std::size_t i = 0; i < form->districtRefs.length(); ++i) mainRows.push_back(form->districtRefs[i].getOid());
      // The district references match the main window's, row for row.
      EXPECT_EQ(list.districtRefs, mainRows) << opened.dialog;
      keepScreenshot(list, QStringLiteral("%1-from-main-window").arg(QString::fromLatin1(opened.dialog)));
      return ModalResult::cancel;
    });
    click(opened.button);
  }
  EXPECT_TRUE(modal().allAnswered());
}

TEST_F(MainWindowDealsTest, WithTheServerStoppedOneClickOnADealListShowsOneBox) {
  auto form = loggedInForm();
  // With the server stopped, every click is expected to give the disconnection box and still show
  // the list.
  server().stopServing();
  const struct {
    const char* dialog;
    QPushButton* button;
  } lists[] = {{"THistoryListForm", form->historyButton}, {"TRentListForm", form->rentButton}};
  for (const auto& opened : lists) {
    const std::size_t shownBefore = modal().shown.size();
    // The list is answered with cancel before the click, so it closes as soon as it shows.
    modal().result(opened.dialog, ModalResult::cancel);
    click(opened.button);
    // Exactly two windows appear per click, the box and then the list, so no second failing
    // request adds a second box.
    ASSERT_EQ(modal().shown.size(), shownBefore + 2) << opened.dialog << ": one box, then the list";
    EXPECT_EQ(modal().shown[shownBefore].text, QStringLiteral("斷線了, 請從新連線."));
    EXPECT_EQ(modal().shown[shownBefore + 1].kind, QString::fromLatin1(opened.dialog));
  }
}

}  // namespace
