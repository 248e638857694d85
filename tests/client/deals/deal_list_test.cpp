// The sale-deal and rent lists driven as a user would: filters, sort,
// paging, the view loop across pages, saving, printing, a lost link.
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/rent_form.h"
#include "client/deals/ui/rent_list_form.h"
#include "client/print/read_back.h"
#include "client/print/ui/print_preview_form.h"
#include "client/print/read_back.h"
#include "client/ui/big5_memo.h"
#include "client/ui/paging_bar.h"
#include "deals_fixture.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"
#include "shared/wire/record_requests.h"

namespace dealtest {
namespace {

// Returns every row's text in one column, with an empty string for a row that has no item, so that
// comparisons still count such rows.
QStringList columnOf(const QTableWidget& grid, int column) {
  QStringList texts;
  for (int r = 0; r < grid.rowCount(); ++r) texts << (grid.item(r, column) ? grid.item(r, column)->text() : QString());
  return texts;
}

// The sales vector keeps the oids in seeding order, so sales[k] is the deal made k days back.
class DealListTest : public DealsTest {
 protected:
  // 70 sale deals of one property, newest first: deal k is k days back and
  // costs 100 + k.
  void seedSeventySales() {
    const oid_t p = seedProperty("12");
    // The addSale arguments are the property, the days back and the price, so the prices run from
    // 100 to 169.
    for (int k = 0; k < 70; ++k) sales.push_back(addSale(p, k, 100.0f + k));
  }
  // Lookups are offered to the list before queryDeals runs its first query.
  std::unique_ptr<THistoryListForm> openSales() {
    auto list = std::make_unique<THistoryListForm>(session(), nullptr);
    offerLookups(*list, session());
    list->queryDeals();
    return list;
  }
  std::vector<oid_t> sales;
};

// With 32 rows a page, 70 deals give the pages 1-32, 33-64 and 65-70, so the last page holds 6
// rows. On the first page the backward controls are disabled, and on the last page the forward
// ones are.
TEST_F(DealListTest, SeventyDealsPageAtThirtyTwoAndTheLastPageShowsSixtyFiveToSeventy) {
  seedSeventySales();
  auto list = openSales();
  EXPECT_EQ(list->pagingBar->totalRecord->text(), QStringLiteral("總數: 70"));
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-32"));
  EXPECT_FALSE(list->previousAction->isEnabled());
  EXPECT_FALSE(list->pagingBar->firstButton->isEnabled());
  EXPECT_EQ(list->grid->item(0, 0)->text().toInt(), sales[0]);  // newest first
  click(list->pagingBar->lastButton);
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 65-70"));
  EXPECT_EQ(list->grid->rowCount(), 6);
  EXPECT_FALSE(list->nextAction->isEnabled());
  EXPECT_FALSE(list->pagingBar->lastButton->isEnabled());
  // Going back from the last page lands on the middle page, not the first.
  trigger(list->previousAction);
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 33-64"));
  click(list->pagingBar->firstButton);
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-32"));
  // The rows' texts as the server formats them; even rows coloured.
  EXPECT_EQ(list->grid->item(0, 9)->text(), QStringLiteral("100"));
  // 100 × 10000 ÷ 1200 is 833.33, and the cell shows it rounded to a whole number.
  EXPECT_EQ(list->grid->item(0, 10)->text(), QStringLiteral("833"));  // 100 × 10000 ÷ 1200
  // Row index 1 is the coloured one, and this is the colour it takes.
  EXPECT_EQ(list->grid->item(1, 0)->background().color(), QColor(166, 255, 253));
}

TEST_F(DealListTest, HeaderPressesSortAndReverse) {
  seedSeventySales();
  auto list = openSales();
  // The date header while newest-first: oldest first.
  emit list->grid->horizontalHeader()->sectionPressed(1);
  EXPECT_EQ(list->paging.sortColumn(), -1);
  EXPECT_EQ(list->grid->item(0, 0)->text().toInt(), sales[69]);
  // A first press on the price header sorts by price ascending, so the cheapest deal, 100, comes
  // first. A second press negates the column to -9 and puts 169 first.
  emit list->grid->horizontalHeader()->sectionPressed(9);
  EXPECT_EQ(list->grid->item(0, 9)->text(), QStringLiteral("100"));
  emit list->grid->horizontalHeader()->sectionPressed(9);
  EXPECT_EQ(list->paging.sortColumn(), -9);
  EXPECT_EQ(list->grid->item(0, 9)->text(), QStringLiteral("169"));
  // Every re-sort returns to the first page.
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-32"));
}

TEST_F(DealListTest, FiltersAloneAndTogether) {
  const oid_t harbour = propertyIn("ABC Harbour", "12");
  const oid_t garden = propertyIn("Garden Court", "3");
  addSale(harbour, 1, 450, "LEE", {{big5("陳先生"), "2345 6789"}});
  addSale(harbour, 2, 800, "O'NEIL");
  addSale(garden, 3, 300, "WONG", {{big5("李小姐"), "9123 4567"}});
  // This deal, 400 days back, lies outside the default date range. "nothing" therefore finds 3
  // rows, and only "from widened" at 500 days back reaches 4.
  addSale(garden, 400, 300, "OLD");  // before the first day of the range
  struct Case {
    const char* name;
    std::function<void(THistoryListForm&)> set;
    int rows;
  } const cases[] = {
      {"nothing", [](THistoryListForm&) {}, 3},
      {"building contains", [](THistoryListForm& l) { l.building->setText("Harbour"); }, 2},
      {"floor begins", [](THistoryListForm& l) { l.floor->setText("3"); }, 1},
      {"buyer or seller", [](THistoryListForm& l) { l.buysell->setText("WONG"); }, 1},
      {"quote in a text", [](THistoryListForm& l) { l.buysell->setText("O'NEIL"); }, 1},
      {"price from with separators", [](THistoryListForm& l) { l.priceFrom->setText("4,50"); }, 2},
      {"price range", [](THistoryListForm& l) { l.priceFrom->setText("301"); l.priceTo->setText("500"); }, 1},
      {"contact name", [](THistoryListForm& l) { l.contact->setText(QStringLiteral("陳")); }, 1},
      {"contact tel", [](THistoryListForm& l) { l.tel->setText("9123"); }, 1},
      {"together", [](THistoryListForm& l) { l.building->setText("Harbour"); l.priceTo->setText("500"); }, 1},
      {"to before every deal", [](THistoryListForm& l) { l.toDate->setDate(QDate::currentDate().addDays(-10)); }, 0},
      {"from widened", [](THistoryListForm& l) { l.fromDate->setDate(QDate::currentDate().addDays(-500)); }, 4},
  };
  // A fresh list for each case keeps one case's filters out of the next.
  for (const Case& c : cases) {
    auto list = openSales();
    c.set(*list);
    click(list->queryButton);
    EXPECT_EQ(list->grid->rowCount(), c.rows) << c.name;
  }
  // The last day of the range counts whole: a deal made yesterday is in a
  // range ending yesterday.
  auto list = openSales();
  // toDate is yesterday at midnight, yet the deal made 1 day back still counts, so the end day is
  // taken whole.
  list->toDate->setDateTime(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0, 0)));
  click(list->queryButton);
  EXPECT_EQ(list->grid->rowCount(), 3);
}

TEST_F(DealListTest, EnterInAFilterSearchesFromTheFirstRow) {
  seedSeventySales();
  const oid_t other = propertyIn("Garden Court", "3");
  addSale(other, 1, 999);
  // Starting from the last page proves that Enter moves the list to the first row. Only Garden
  // Court has floor 3, so the result is the single row 1-1.
  auto list = openSales();
  click(list->pagingBar->lastButton);
  list->floor->setText("3");
  emit list->floor->returnPressed();
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-1"));
  list->floor->clear();
  list->unit->setText("B");
  emit list->unit->returnPressed();
  // No seeded deal has a unit beginning with B, so the grid is emptied rather than kept.
  EXPECT_EQ(list->grid->rowCount(), 0);
}

TEST_F(DealListTest, EnterOnAFocusedButtonPressesIt) {
  seedSeventySales();
  addSale(propertyIn("Garden Court", "3"), 1, 999);
  auto list = openSales();
  list->show();
  list->floor->setText("3");
  list->queryButton->setFocus();
  // Enter on the focused query button runs the query just as a click would.
  QTest::keyClick(list->queryButton, Qt::Key_Return);
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-1"));
  // 更改 F3, then 關閉 Esc in the deal window, each with Enter.
  int closedWith = 0;
  modal().answer("THistoryForm", [&](const ModalShown& shown) {
    auto& window = static_cast<THistoryForm&>(shown.dialog);
    window.cancelButton->setFocus();
    QTest::keyClick(window.cancelButton, Qt::Key_Return);
    return closedWith = window.result();
  });
  list->grid->selectRow(0);
  // The first push button of the action panel is taken as the view button.
  QPushButton* view = list->actionPanel->findChildren<QPushButton*>().front();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(modal().allAnswered());
  // The deal window closed through its focused cancel button returns cancel to the list.
  EXPECT_EQ(closedWith, ModalResult::cancel);
}

TEST_F(DealListTest, APriceThatIsNoNumberIsRefusedAndNothingIsSent) {
  seedSeventySales();
  auto list = openSales();
  click(list->pagingBar->lastButton);
  list->priceFrom->setText("abc");
  click(list->queryButton);
  // The refusal message appears exactly once.
  EXPECT_EQ(modal().count(QStringLiteral("'abc' 不是有效的數字.")), 1);
  // The display did not change, which shows that no query was sent for the refused price.
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 65-70"));  // the page stays as it was
  // The refused text is selected in its box: what is typed next replaces it.
  EXPECT_EQ(list->focusWidget(), list->priceFrom);
  QTest::keyClicks(list->priceFrom, "5");
  EXPECT_EQ(list->priceFrom->text(), QStringLiteral("5"));
}

// With no deals the display reads 1-0 and every paging control is disabled. View with no selected
// row opens no window.
TEST_F(DealListTest, EmptyResultShowsOneToZeroAndViewDoesNothing) {
  auto list = openSales();
  EXPECT_EQ(list->pagingBar->totalRecord->text(), QStringLiteral("總數: 0"));
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-0"));
  for (QAction* a : {list->previousAction, list->nextAction}) EXPECT_FALSE(a->isEnabled());
  EXPECT_FALSE(list->pagingBar->lastButton->isEnabled());
  list->viewAction->trigger();
  EXPECT_TRUE(modal().shown.empty());
}

TEST_F(DealListTest, ViewLoopWalksAcrossPagesBothWays) {
  seedSeventySales();
  auto list = openSales();
  // Row 31 is the last row of page 1, so the next step must load page 2.
  list->grid->selectRow(31);
  std::vector<int> shownOids;
  std::vector<bool> previousShown;
  auto record = [&](const ModalShown& d) {
    auto& w = static_cast<THistoryForm&>(d.dialog);
    shownOids.push_back(w.historyRef.getOid());
    previousShown.push_back(!w.previousButton->isHidden());
  };
  // From the last row of page 1, F6: page 2, its first deal; F5 from there:
  // back to page 1, its last deal; then close.
  modal().answer("THistoryForm", [&](const ModalShown& d) { record(d); return ModalResult::next; });
  modal().answer("THistoryForm", [&](const ModalShown& d) { record(d); return ModalResult::previous; });
  modal().answer("THistoryForm", [&](const ModalShown& d) { record(d); return ModalResult::cancel; });
  trigger(list->viewAction);
  EXPECT_EQ(shownOids, (std::vector<int>{sales[31], sales[32], sales[31]}));
  // After stepping back, the list shows page 1 again, not page 2.
  EXPECT_EQ(list->pagingBar->displayRecord->text(), QStringLiteral("顯示: 1-32"));
  EXPECT_TRUE(modal().allAnswered());

  // The first row of the first page: 上個 hidden, and F5 does nothing.
  list->grid->selectRow(0);
  modal().answer("THistoryForm", [&](const ModalShown& d) {
    auto& w = static_cast<THistoryForm&>(d.dialog);
    EXPECT_TRUE(w.previousButton->isHidden());
    EXPECT_FALSE(w.nextButton->isHidden());
    // On the first deal of all, the previous action leaves the result at 0, so the window stays
    // open.
    w.prevAction->trigger();
    EXPECT_EQ(w.result(), 0);
    return ModalResult::cancel;
  });
  trigger(list->viewAction);
  EXPECT_TRUE(modal().allAnswered());
}

TEST_F(DealListTest, ViewLoopSavesAChangeAndTheRowShowsIt) {
  const oid_t p = seedProperty("12");
  // An area of 600 makes the per-foot column 450 × 10000 ÷ 600, which is 7,500 once the price is
  // saved.
  stored().change<Property>(p, [](Property& r) { r.area = 600; });
  const oid_t deal = addSale(p, 1, 400, "LEE", {{big5("陳先生"), "2345 6789"}});
  auto list = openSales();
  modal().answer("THistoryForm", [&](const ModalShown& d) {
    auto& w = static_cast<THistoryForm&>(d.dialog);
    EXPECT_FALSE(w.price->isReadOnly());
    EXPECT_EQ(w.contactGrid->rowCount(), 1);
    EXPECT_EQ(w.createEmployee->text(), QStringLiteral("Adminstrator"));
    w.price->setText("450");
    w.remark->setPlainText(QStringLiteral("已成交"));
    // Saving keeps the deal's one contact, as the stored contacts length checks below.
    return pressButton(d, QStringLiteral("儲存 F4"));
  });
  trigger(list->viewAction);
  const History h = stored().get<History>(deal);
  EXPECT_FLOAT_EQ(h.price, 450);
  EXPECT_EQ(h.remark, big5("已成交"));
  EXPECT_EQ(h.contacts.length(), 1u);
  EXPECT_EQ(list->grid->item(0, 9)->text(), QStringLiteral("450"));
  EXPECT_EQ(list->grid->item(0, 10)->text(), QStringLiteral("7,500"));
}

TEST_F(DealListTest, APriceTypedWrongInTheDealWindowKeepsItOpen) {
  const oid_t deal = addSale(seedProperty("12"), 1, 400);
  auto list = openSales();
  modal().answer("THistoryForm", [&](const ModalShown& d) {
    auto& w = static_cast<THistoryForm&>(d.dialog);
    w.price->setText("abc");
    // pressButton returns 0 because the invalid price keeps the window open. The stored price
    // stays 400.
    EXPECT_EQ(pressButton(d, QStringLiteral("儲存 F4")), 0);  // refused, still open
    // The refused amount is selected: what is typed next replaces it.
    EXPECT_EQ(w.focusWidget(), w.price);
    QTest::keyClicks(w.price, "5");
    EXPECT_EQ(w.price->text(), QStringLiteral("5"));
    return ModalResult::cancel;
  });
  trigger(list->viewAction);
  // The message is counted once, after the window has closed.
  EXPECT_EQ(modal().count(QStringLiteral("'abc' 不是有效的數字.")), 1);
  EXPECT_FLOAT_EQ(stored().get<History>(deal).price, 400);
}

TEST_F(DealListTest, ADealDeletedMeanwhileEndsTheWalk) {
  const oid_t p = seedProperty("12");
  addSale(p, 1, 400);
  const oid_t second = addSale(p, 2, 300);
  auto list = openSales();
  // removeDeal takes the property's current version, so it is read from the store first.
  const uint8_t version = stored().get<Property>(p).version;
  ASSERT_TRUE(session().removeDeal(DealKind::sale, second, version).isDone());
  modal().result("THistoryForm", ModalResult::next);
  // The list still shows both deals. The deal shown first answers next, and the get of the deleted
  // second deal fails, so the walk ends with the message.
  trigger(list->viewAction);
  EXPECT_EQ(modal().count(QStringLiteral("無法顯示.")), 1);
  EXPECT_TRUE(modal().allAnswered());
}

TEST_F(DealListTest, AWalkOntoAPageEmptiedMeanwhileEnds) {
  const oid_t p = seedProperty("12");
  std::vector<oid_t> deals;
  // 33 deals fill page 1 with 32 rows and leave one deal on page 2.
  for (int k = 0; k < 33; ++k) deals.push_back(addSale(p, k, 100.0f + k));
  auto list = openSales();
  ASSERT_TRUE(list->nextAction->isEnabled());
  // Another user deletes the one deal of page 2 while the first page shows.
  const uint8_t version = stored().get<Property>(p).version;
  ASSERT_TRUE(session().removeDeal(DealKind::sale, deals[32], version).isDone());
  list->grid->selectRow(31);
  modal().result("THistoryForm", ModalResult::next);
  trigger(list->viewAction);
  EXPECT_TRUE(modal().allAnswered());
  // Exactly one window was shown. The walk loaded page 2, found it empty and stopped without
  // asking again.
  EXPECT_EQ(modal().shown.size(), 1u);  // no second showing, no endless asking
  EXPECT_EQ(list->grid->rowCount(), 0);
  // The reload also updated the total to 32 after the deletion.
  EXPECT_EQ(list->pagingBar->totalRecord->text(), QStringLiteral("總數: 32"));
}

TEST_F(DealListTest, ALostConnectionEndsTheListAndTheWalk) {
  seedSeventySales();
  auto list = openSales();
  modal().answer("THistoryForm", [&](const ModalShown&) {
    // The server stops while the first deal window is open, so the get of the next deal fails.
    server().stopServing();
    return ModalResult::next;
  });
  list->grid->selectRow(0);
  trigger(list->viewAction);  // the next deal's get fails: the walk ends
  EXPECT_EQ(modal().count(QStringLiteral("無法顯示.")), 1);
  EXPECT_TRUE(modal().allAnswered());
  click(list->queryButton);
  // A new query over the lost link shows an empty list with a total of 0 instead of the old rows.
  EXPECT_EQ(list->pagingBar->totalRecord->text(), QStringLiteral("總數: 0"));
  EXPECT_EQ(list->grid->rowCount(), 0);
}

TEST_F(DealListTest, PrintsTheGridToPdf) {
  // The area of 800 gives the per-foot figure 450 × 10000 ÷ 800, which is 5,625.
  addSale(propertyIn("ABC Harbour", "12", 800), 1, 450);
  auto list = openSales();
  const std::string pdf = (workingFolder() / "deals.pdf").string();
  modal().answer("TPrintPreviewForm", [&](const ModalShown& d) {
    auto& preview = static_cast<TPrintPreviewForm&>(d.dialog);
    EXPECT_EQ(preview.pages().size(), 1u);
    // Choosing the PDF printer makes printing ask for a file, and the QFileDialog answer below
    // supplies it.
    preview.printer->setCurrentText(TPrintPreviewForm::pdfPrinterName());
    return pressButton(d, QStringLiteral("列印"));
  });
  modal().answer("QFileDialog", [&](const ModalShown& d) {
    qobject_cast<QFileDialog*>(&d.dialog)->selectFile(QString::fromStdString(pdf));
    return QDialog::Accepted;
  });
  trigger(list->printAction);
  // The PDF is read back as text to find the building name, the price header and the per-foot
  // figure.
  const QString text = pdfText(QString::fromStdString(pdf));
  EXPECT_TRUE(text.contains(QStringLiteral("ABC Harbour"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("成交價 (萬)"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("5,625"))) << text.toStdString();  // 450 × 10000 ÷ 800
}

class RentListTest : public DealsTest {
 protected:
  std::unique_ptr<TRentListForm> openRents() {
    auto list = std::make_unique<TRentListForm>(session(), nullptr);
    offerLookups(*list, session());
    list->queryDeals();
    return list;
  }
};

// The rent list reuses the deal list form with rent texts. Its building filter matches only at the
// start, so "Apple" finds Apple Court but not Big Apple.
TEST_F(RentListTest, OwnTextsAndFilters) {
  const oid_t a = propertyIn("Apple Court", "5");
  const oid_t b = propertyIn("Big Apple", "6");
  addRent(a, 1, 12, "WONG");
  addRent(b, 2, 15, "LEE");
  auto list = openRents();
  EXPECT_EQ(list->windowTitle(), QStringLiteral("出租記錄列表"));
  EXPECT_EQ(list->priceLabel->text(), QStringLiteral("租價:"));
  EXPECT_EQ(list->buysellLabel->text(), QStringLiteral("業主租客:"));
  EXPECT_EQ(list->grid->horizontalHeaderItem(9)->text(), QStringLiteral("租金 (千)"));
  EXPECT_EQ(list->viewAction->text(), QStringLiteral("檢視 F3"));
  EXPECT_EQ(list->grid->rowCount(), 2);
  list->building->setText("Apple");  // begins with
  click(list->queryButton);
  EXPECT_EQ(columnOf(*list->grid, 4), QStringList{QStringLiteral("Apple Court")});
  list->building->clear();
  list->contact->setText("LEE");  // the rent deal's own contact
  click(list->queryButton);
  // The contact filter searches the rent deal's own contact field.
  EXPECT_EQ(columnOf(*list->grid, 4), QStringList{QStringLiteral("Big Apple")});
}

TEST_F(RentListTest, SaveKeepsThePropertyAndShowsTheRentPerFoot) {
  const oid_t p = propertyIn("Apple Court", "5", 600);
  const oid_t deal = addRent(p, 1, 10);
  // The clerk has login, deals and rent-change rights but lacks the rights behind bits 13 and 14.
  const oid_t clerk = addEmployee("CLERK", "PW", permLogin | permDeals | permChangeRents, big5("文員"));
  auto clerkSession = openSession("CLERK", "PW");
  TRentListForm list(*clerkSession, nullptr);
  offerLookups(list, *clerkSession);
  list.queryDeals();
  modal().answer("TRentForm", [&](const ModalShown& d) {
    auto& w = static_cast<TRentForm&>(d.dialog);
    EXPECT_TRUE(w.sell->isReadOnly());  // the owner fields need bit 13
    EXPECT_FALSE(w.info->isReadOnly());
    EXPECT_TRUE(w.bookPanel->isHidden());  // no bit 14
    w.price->setText("12");
    w.info->setText("FURNISHED");
    return pressButton(d, QStringLiteral("儲存 F4"));
  });
  trigger(list.viewAction);
  const Rent r = stored().get<Rent>(deal);
  // Saving keeps the deal's property and makes the clerk its creating employee.
  EXPECT_EQ(r.property.getOid(), p);
  EXPECT_EQ(r.createEmployee.getOid(), clerk);
  EXPECT_FLOAT_EQ(r.price, 12);
  EXPECT_EQ(r.info, "FURNISHED");
  // The rent of 12 thousand over the area of 600 gives 20 a foot.
  EXPECT_EQ(list.grid->item(0, 10)->text(), QStringLiteral("20"));
  // Shown again, the deal names the employee who saved it.
  modal().answer("TRentForm", [&](const ModalShown& d) {
    // When the deal is shown again, the clerk's display name appears as its creator.
    EXPECT_EQ(static_cast<TRentForm&>(d.dialog).createEmployee->text(), QStringLiteral("文員"));
    return ModalResult::cancel;
  });
  trigger(list.viewAction);
}

}  // namespace
}  // namespace dealtest
