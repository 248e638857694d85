/*
 * Checks three pieces of search state without widgets. ResultPaging turns a reply's total and row
 * count into the 總數/顯示/排位 labels and the offset of the next or previous page. sortAfterHeaderClick
 * maps a header column and the current sort index to a new index. SelectedRows keeps the user's
 * selection keyed by oid. For paging, a page request moves the offset first, and showReply then
 * reports what came back.
 */
#include <gtest/gtest.h>

#include "client/search/property_sort.h"
#include "client/search/result_paging.h"
#include "client/search/selected_rows.h"

namespace {

// Bundles every visible paging output, so that a single expectation call covers a whole state
// field by field.
struct Labels {
  std::string total, display, position;
  bool next, previous;
};

Labels labelsOf(const ResultPaging& p) {
  // positionText is asked for the first row of the page, so it reads offset + 1; for example,
  // offset 32 gives "排位: 33".
  return {p.totalText(), p.displayText(), p.positionText(1), p.hasNext(), p.hasPrevious()};
}

void expectLabels(const ResultPaging& p, const Labels& want) {
  const Labels got = labelsOf(p);
  EXPECT_EQ(got.total, want.total);
  EXPECT_EQ(got.display, want.display);
  EXPECT_EQ(got.position, want.position);
  EXPECT_EQ(got.next, want.next);
  EXPECT_EQ(got.previous, want.previous);
}

// 70 rows come back in replies of 32, 32 and 6. The offsets 0, 32 and 64 show 1-32, 33-64 and
// 65-70. Next is refused once 64 + 6 reaches the total of 70, and previous steps back by 32 down
// to 0, where it is refused.
TEST(ResultPaging, PagesAcrossAResultAndBack) {
  ResultPaging p;
  p.startCriteriaSearch();
  p.showReply(70, 32);
  expectLabels(p, {"總數: 70", "顯示: 1-32", "排位: 1", true, false});
  ASSERT_TRUE(p.nextPage());
  EXPECT_EQ(p.offset(), 32);
  p.showReply(70, 32);
  expectLabels(p, {"總數: 70", "顯示: 33-64", "排位: 33", true, true});
  ASSERT_TRUE(p.nextPage());
  p.showReply(70, 6);
  expectLabels(p, {"總數: 70", "顯示: 65-70", "排位: 65", false, true});
  EXPECT_FALSE(p.nextPage());
  ASSERT_TRUE(p.previousPage());
  EXPECT_EQ(p.offset(), 32);
  ASSERT_TRUE(p.previousPage());
  EXPECT_EQ(p.offset(), 0);
  p.showReply(70, 32);
  EXPECT_FALSE(p.previousPage());
  EXPECT_EQ(p.offset(), 0);
}

// An empty reply still labels the range offset + 1 to offset + count, giving "1-0". A single full
// page (32 of 32) has neither a next nor a previous page.
TEST(ResultPaging, EmptyAndExactlyOnePage) {
  ResultPaging p;
  p.showReply(0, 0);
  expectLabels(p, {"總數: 0", "顯示: 1-0", "排位: 1", false, false});
  p.showReply(32, 32);
  expectLabels(p, {"總數: 32", "顯示: 1-32", "排位: 1", false, false});
}

// The step follows the last reply's row count, not a fixed page size. After a reply of 10 rows at
// offset 32, next goes to 42 and previous comes back to 32, so no row in between is skipped.
TEST(ResultPaging, ALoweredPageSizeSkipsNoRow) {
  ResultPaging p;
  p.showReply(100, 32);
  ASSERT_TRUE(p.nextPage());
  EXPECT_EQ(p.offset(), 32);
  p.showReply(100, 10);  // the operator lowered the page size to 10
  ASSERT_TRUE(p.nextPage());
  EXPECT_EQ(p.offset(), 42);
  p.showReply(100, 10);
  ASSERT_TRUE(p.previousPage());
  EXPECT_EQ(p.offset(), 32);
}

// showFailure resets the labels to the empty-result form and disables both directions, even while
// the second page is shown.
TEST(ResultPaging, AFailureShowsNothingAndTurnsPagingOff) {
  ResultPaging p;
  p.showReply(100, 32);
  p.nextPage();
  p.showReply(100, 32);
  p.showFailure();
  expectLabels(p, {"總數: 0", "顯示: 1-0", "排位: 1", false, false});
  EXPECT_FALSE(p.nextPage());
  EXPECT_FALSE(p.previousPage());
}

// Each triple is column, current index and expected index. Columns 2, 9, 10, 11 and 12 own the
// index pairs 1/2, 3/4, 5/6, 7/8 and 9/10. A click chooses the ascending index unless that index
// is current, in which case it chooses descending; for example, column 9 on 3 gives 4, and on 4
// gives 3. Columns 8, 13, 14 and 15 keep any index, and every other column resets to 0.
TEST(PropertySort, HeaderClicksToggleSortableColumnsAndResetTheOthers) {
  struct Click { int column, current, expected; };
  const Click clicks[] = {
      {2, 0, 1}, {2, 1, 2}, {2, 2, 1}, {9, 0, 3}, {9, 3, 4}, {9, 4, 3}, {10, 7, 5}, {10, 5, 6},
      {11, 0, 7}, {11, 7, 8}, {12, 0, 9}, {12, 9, 10}, {8, 6, 6}, {13, 11, 11}, {14, 4, 4}, {15, 13, 13},
      {0, 5, 0}, {1, 5, 0}, {3, 2, 0}, {4, 13, 0}, {7, 9, 0},
  };
  for (const Click& c : clicks)
    EXPECT_EQ(sortAfterHeaderClick(c.column, c.current), c.expected) << c.column << " on " << c.current;
}

// Fills only the oid and the building name: the oid is what SelectedRows matches on, and the
// building name shows which version of a row was kept.
PropertyRow rowOf(const std::string& oid, const std::string& building) {
  PropertyRow row;
  row[0] = oid;
  row[4] = building;
  return row;
}

// toggle returns true when it adds a row and false when it removes one. replace overwrites the row
// with the same oid and ignores an oid that is not selected, so oid 9 leaves the size at 1.
TEST(SelectedRows, TogglesReplacesAndDropsByOid) {
  SelectedRows s;
  EXPECT_TRUE(s.toggle(rowOf("5", "A")));
  EXPECT_TRUE(s.toggle(rowOf("7", "B")));
  EXPECT_EQ(s.size(), 2);
  EXPECT_FALSE(s.toggle(rowOf("5", "A")));
  EXPECT_FALSE(s.contains("5"));
  EXPECT_TRUE(s.contains("7"));

  s.replace(rowOf("7", "B2"));
  s.replace(rowOf("9", "never selected"));
  ASSERT_EQ(s.size(), 1);
  EXPECT_EQ(s.rows()[0][4], "B2");
  s.remove("7");
  EXPECT_TRUE(s.empty());
}

}  // namespace
