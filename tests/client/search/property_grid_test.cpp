/*
 * Exercises PropertyGrid, which drives a QTableWidget handed to it, through real widget events.
 * The fixture fills the table with six sample rows and a marking predicate. The tests then read
 * back header texts, column widths, painted pixels, and the signals the grid emits for mouse
 * clicks and keys. A separate test builds a window around the grid to follow Tab focus. The last
 * test checks that PropertyCriteriaPanel emits no search request while its lists are changed by
 * code. A Qt application must exist before any widget is built, and the fixture's member order
 * guarantees this.
 */
#include "client/search/ui/property_grid.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <set>

#include "client/search/ui/property_criteria_panel.h"
#include "client/tables/screenshot.h"
#include "platform/big5.h"
#include "shared/format/concat.h"
#include "support/qt_app.h"

namespace {

// Builds a sixteen-field row whose oid (field 0) is 100 + n, so sampleRow(3) has oid "103". Its
// key "K" + n, field 7 and the last field "P" + n also vary with n, so every sample row differs
// from the others in equality checks.
PropertyRow sampleRow(int n) {
  PropertyRow row = {std::to_string(100 + n), big5("住宅"), "K" + std::to_string(n), big5("太古"),
                     big5("太古城 金星閣"), big5("兩房"), big5("海景"), std::to_string(n), "A",
                     "1,234", "850", "6,888", "22.50", "0", "0", concat({"P", std::to_string(n)})};
  return row;
}

class PropertyGridTest : public testing::Test {
 protected:
  // Rows are shown before setMarked and show(), so the first paint already has six rows. The
  // predicate captures the fixture and reads `marked` whenever it is called, so a test can assign
  // `marked` afterwards and still change what is painted.
  void SetUp() override {
    table.resize(1000, 400);
    std::vector<PropertyRow> rows;
    for (int n = 1; n <= 6; ++n) rows.push_back(sampleRow(n));
    grid.showRows(rows);
    grid.setMarked([this](const std::string& oid) { return marked.count(oid) > 0; });
    table.show();
  }

  // Returns the centre of a cell in viewport coordinates, which is the frame that QTest mouse
  // events sent to the viewport expect.
  QPoint cellCentre(int row, int column) {
    return table.visualRect(table.model()->index(row, column)).center();
  }
  // Grabs the viewport as an image and samples a point two pixels in from the cell's left edge and
  // one pixel above its bottom. This reads the background colour near a corner rather than the
  // middle of the cell, where text is drawn.
  QColor pixelAt(int row, int column) {
    const QImage image = table.viewport()->grab().toImage();
    const QRect cell = table.visualRect(table.model()->index(row, column));
    return image.pixelColor(cell.left() + 2, cell.bottom() - 1);
  }

  // Declared before `table` so that, by member initialisation order, ensureQtApp runs before any
  // QWidget is constructed. Moving it below `table` would construct a widget with no application.
  struct QtFirst {
    QtFirst() { ensureQtApp(); }
  } qtFirst;
  QTableWidget table;
  // Must stay after `table`, because it is bound to the table and would otherwise be given an
  // unconstructed one.
  PropertyGrid grid{table};
  // Oids that the SetUp predicate reports as marked.
  std::set<std::string> marked;
};

// rowAt is zero-based while sampleRow(n) has oid 100 + n. So row 2 equals sampleRow(3), oid "104"
// is found at row 3, and an unknown oid gives -1.
TEST_F(PropertyGridTest, ShowsTheColumnsWithTheirWidthsAndTheRowsAsSent) {
  ASSERT_EQ(table.columnCount(), 16);
  EXPECT_EQ(table.horizontalHeaderItem(4)->text(), QStringLiteral("樓盤"));
  EXPECT_EQ(table.horizontalHeaderItem(10)->text(), QStringLiteral("售(萬)"));
  // Column 0 holds the oid in a one-pixel column, so the value stays in the row without being
  // readable on screen.
  EXPECT_EQ(table.columnWidth(0), 1);
  EXPECT_EQ(table.columnWidth(4), 160);
  EXPECT_EQ(table.rowHeight(0), 18);
  EXPECT_EQ(table.item(0, 4)->text(), QStringLiteral("太古城 金星閣"));
  EXPECT_EQ(grid.rowAt(2), sampleRow(3));
  EXPECT_EQ(grid.rowOf("104"), 3);
  EXPECT_EQ(grid.rowOf("999"), -1);
}

// Row 2 has oid "103", so marking it must paint it yellow. Current row 5 takes the palette's
// Highlight, and the remaining rows alternate between Base and the band colour.
TEST_F(PropertyGridTest, PaintsSelectedRowsYellowAndBandsEvenRows) {
  marked = {"103"};
  table.setCurrentCell(5, 1);
  EXPECT_EQ(pixelAt(0, 3), table.palette().color(QPalette::Base));  // row 1: odd
  EXPECT_EQ(pixelAt(1, 3), QColor(166, 255, 253));                   // row 2: even, the BGR 16646054
  EXPECT_EQ(pixelAt(2, 3), QColor(255, 255, 0));                     // selected
  EXPECT_EQ(pixelAt(5, 3), table.palette().color(QPalette::Highlight));
  keepScreenshot(table, QStringLiteral("property-grid"));
}

// The widest values of every amount and names of three characters show
// whole at the grid's font: no digit of a price is cut on the left, where
// "2,104.90" used to read "104.90". An amount wider still widens its column.
TEST_F(PropertyGridTest, AmountsAndShortNamesShowWhole) {
  // Each amount field carries a value at the wide end of its range. The building name is far
  // longer than its column, which is not among the checked columns and may be cut.
  PropertyRow widest = {"1", big5("寫字樓"), "K", big5("九龍城"), big5("太古城 金星閣 第十二座 海景大廈"), big5("開放式"),
                        big5("海景"), "12", "A", "32,767", "100,000.50", "999,999", "99,999.99", "99,999", "-99,999", "P"};
  // Columns 11 and 12 get values wider than the usual maximum, to prove that the grid widens a
  // column rather than clipping it.
  PropertyRow outliers = widest;
  outliers[11] = "1,000,000,000";
  outliers[12] = "2,147,483,648";
  const QFontMetrics metrics = table.fontMetrics();
  auto checkWhole = [&](int column) {
    for (int r = 0; r < table.rowCount(); ++r) {
      const QString text = table.item(r, column)->text();
      // Columns before firstNumberColumn need one spare pixel, amounts five. For example, an
      // amount whose text is 60 pixels wide needs a column of at least 65.
      const int margin = column < firstNumberColumn ? 1 : 5;
      EXPECT_LE(metrics.horizontalAdvance(text) + margin, table.columnWidth(column)) << text.toStdString();
    }
  };
  grid.showRows({widest, sampleRow(2)});
  for (int c : {1, 5, 9, 10, 11, 12, 13, 14}) checkWhole(c);
  // Sized for these values, the columns still fit a 1024-pixel screen
  // beside the grid's scroll bar.
  int total = 0;
  for (int c = 0; c < table.columnCount(); ++c) total += table.columnWidth(c);
  // 1000 pixels leaves 24 of a 1024-pixel screen for the scroll bar.
  EXPECT_LE(total, 1000);
  keepScreenshot(table, QStringLiteral("property-grid-widest"));
  // A fresh showRows must resize columns 11 and 12 to the wider outliers.
  grid.showRows({outliers});
  for (int c : {11, 12}) checkWhole(c);
  // appendRow must size column 12 for the appended row as well, not only showRows.
  grid.appendRow(outliers);
  checkWhole(12);
}

// A right-click on a data row both reports the row and makes it current. Right-clicks on empty
// viewport space or on the header emit nothing, and only a left press on a header section reports
// its column.
TEST_F(PropertyGridTest, RightClicksOnDataRowsOnlyAndHeaderPressesSort) {
  QSignalSpy right(&grid, &PropertyGrid::rightClicked);
  QSignalSpy header(&grid, &PropertyGrid::headerClicked);
  QTest::mouseClick(table.viewport(), Qt::RightButton, {}, cellCentre(3, 4));
  ASSERT_EQ(right.count(), 1);
  EXPECT_EQ(right.at(0).at(0).toInt(), 3);
  EXPECT_EQ(table.currentRow(), 3);
  // Below the last row, and on the header: nothing.
  QTest::mouseClick(table.viewport(), Qt::RightButton, {}, QPoint(50, table.viewport()->height() - 5));
  QHeaderView& h = *table.horizontalHeader();
  // Centre of header section 2, measured in the header viewport so that any horizontal scroll
  // offset is included.
  const QPoint onKey(h.sectionViewportPosition(2) + h.sectionSize(2) / 2, h.height() / 2);
  QTest::mouseClick(h.viewport(), Qt::RightButton, {}, onKey);
  EXPECT_EQ(right.count(), 1);
  EXPECT_EQ(header.count(), 0);
  QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, onKey);
  ASSERT_EQ(header.count(), 1);
  EXPECT_EQ(header.at(0).at(0).toInt(), 2);
}

// Inside the page, Up only moves the cursor. Only Up on row 0 and Down on the last row raise the
// edge signals. PageUp and Left both mean previous page, and PageDown and Right both mean next
// page, hence two of each.
TEST_F(PropertyGridTest, PagingKeysAtTheEndsOfThePage) {
  QSignalSpy up(&grid, &PropertyGrid::upOnFirstRow);
  QSignalSpy down(&grid, &PropertyGrid::downOnLastRow);
  QSignalSpy previous(&grid, &PropertyGrid::previousPageKey);
  QSignalSpy next(&grid, &PropertyGrid::nextPageKey);
  QSignalSpy enter(&grid, &PropertyGrid::enterPressed);
  table.setCurrentCell(1, 1);
  // From row 1 the first Up only moves to row 0; only the second Up, on row 0, is reported.
  QTest::keyClick(&table, Qt::Key_Up);
  EXPECT_EQ(table.currentRow(), 0);
  EXPECT_EQ(up.count(), 0);
  QTest::keyClick(&table, Qt::Key_Up);
  EXPECT_EQ(up.count(), 1);
  table.setCurrentCell(5, 1);
  QTest::keyClick(&table, Qt::Key_Down);
  EXPECT_EQ(down.count(), 1);
  QTest::keyClick(&table, Qt::Key_PageUp);
  QTest::keyClick(&table, Qt::Key_Left);
  QTest::keyClick(&table, Qt::Key_PageDown);
  QTest::keyClick(&table, Qt::Key_Right);
  QTest::keyClick(&table, Qt::Key_Return);
  EXPECT_EQ(previous.count(), 2);
  EXPECT_EQ(next.count(), 2);
  EXPECT_EQ(enter.count(), 1);
}

// Tab and Shift+Tab leave the grid for the window's next or previous box
// instead of walking its cells, and the current row stays.
TEST(PropertyGridTabTest, TabLeavesTheGrid) {
  // The window stacks a line edit, the grid and another line edit, so the focus targets of Tab and
  // Backtab are known in advance.
  ensureQtApp();
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* table = new QTableWidget(&window);
  auto* after = new QLineEdit(&window);
  auto* column = new QVBoxLayout(&window);
  for (QWidget* w : std::initializer_list<QWidget*>{before, table, after}) column->addWidget(w);
  PropertyGrid grid(*table);
  grid.showRows({sampleRow(1), sampleRow(2), sampleRow(3)});
  window.show();
  // Each case pairs a key with the widget that must receive focus after it.
  const struct {
    Qt::Key key;
    QWidget* reached;
  } cases[] = {{Qt::Key_Tab, after}, {Qt::Key_Backtab, before}};
  for (const auto& c : cases) {
    // Focus and the current cell are reset for each case, because the previous case moved focus
    // out of the grid.
    table->setFocus();
    table->setCurrentCell(1, 2);
    QTest::keyClick(table, c.key);
    EXPECT_EQ(window.focusWidget(), c.reached) << c.key;
    EXPECT_EQ(table->currentRow(), 1) << c.key;
  }
}

// Changing the category, sort and area-type lists from code must not emit searchAsked. The sort
// list has 14 entries, and after areaType is set to index 1, typedCriteria reports grossArea as
// false.
TEST(PropertyCriteriaPanelTest, CodeThatFillsTheListsAsksForNoSearch) {
  ensureQtApp();
  PropertyCriteriaPanel panel;
  QSignalSpy asked(&panel, &PropertyCriteriaPanel::searchAsked);
  // The category list gets a second entry first, so that index 1 exists.
  panel.category->addItem(QStringLiteral("住宅"));
  panel.category->setCurrentIndex(1);
  panel.sortBy->setCurrentIndex(3);
  panel.areaType->setCurrentIndex(1);
  EXPECT_EQ(asked.count(), 0);
  EXPECT_EQ(panel.sortBy->count(), 14);
  EXPECT_EQ(panel.sortBy->itemText(5), QStringLiteral("售價 (順) "));
  EXPECT_FALSE(panel.typedCriteria().grossArea);
  panel.resize(1024, 170);
  keepScreenshot(panel, QStringLiteral("property-criteria-panel"));
}

}  // namespace
