/*
 * Checks ListPaging, which keeps a list's offset, its page step, its total and its sort column.
 * Each server reply goes in as showReply(total, rows on this page), and the text and page sizes
 * are then read back. toFirst, toNext, toPrevious and toLast change the offset, and all except
 * toFirst return false when there is nowhere to go. The step is learned from replies, and a header
 * press flips or moves the sort column and goes back to offset 0.
 */
#include <gtest/gtest.h>

#include "client/lists/list_paging.h"

namespace {

// The deal lists start sorted by the deal date (column 1), the building
// list by the name (column 3).
constexpr int8_t dealDateColumn = 1;
// Sort columns are int8_t because a negative value means the same column in reverse order.
constexpr int8_t buildingNameColumn = 3;

TEST(ListPaging, SeventyRowsAtThirtyTwoAPage) {
  ListPaging paging(dealDateColumn);
  paging.showReply(70, 32);
  EXPECT_EQ(paging.displayText(), "顯示: 1-32");
  EXPECT_FALSE(paging.hasPrevious());
  ASSERT_TRUE(paging.toLast());
  // The last page of 70 rows at 32 a page starts at 64, and its 6 rows then show as 65-70.
  EXPECT_EQ(paging.offset(), 64);
  paging.showReply(70, 6);
  EXPECT_EQ(paging.totalText(), "總數: 70");
  EXPECT_EQ(paging.displayText(), "顯示: 65-70");
  EXPECT_FALSE(paging.hasNext());
  EXPECT_FALSE(paging.toNext());
  ASSERT_TRUE(paging.toPrevious());
  EXPECT_EQ(paging.offset(), 32);
}

TEST(ListPaging, SixtyFourRowsLastPageIsTheSecond) {
  ListPaging paging(dealDateColumn);
  paging.showReply(64, 32);
  // With 64 rows the last page starts at 32, not 64, so a total that is an exact multiple of the
  // step never lands on an empty page.
  ASSERT_TRUE(paging.toLast());
  paging.showReply(64, 32);
  EXPECT_EQ(paging.displayText(), "顯示: 33-64");
}

TEST(ListPaging, NothingFoundShowsOneToZero) {
  ListPaging paging(dealDateColumn);
  paging.showReply(0, 0);
  // An empty reply shows "1-0", which is offset+1 to offset+rows, and no move is possible.
  EXPECT_EQ(paging.displayText(), "顯示: 1-0");
  EXPECT_FALSE(paging.toLast());
  EXPECT_FALSE(paging.toNext());
  EXPECT_FALSE(paging.toPrevious());
}

TEST(ListPaging, StepFollowsTheServersPageSizeWhenItShrinks) {
  ListPaging paging(dealDateColumn);
  paging.showReply(100, 32);
  EXPECT_EQ(paging.pageSize(), 32);
  paging.toFirst();
  // A page of 10 that stops short of the total (0+10 < 100) becomes the new step. The last page
  // then starts at 90.
  paging.showReply(100, 10);  // the server now sends 10 a page
  EXPECT_EQ(paging.pageSize(), 10);
  ASSERT_TRUE(paging.toNext());
  EXPECT_EQ(paging.offset(), 10);
  paging.showReply(100, 10);
  ASSERT_TRUE(paging.toLast());
  EXPECT_EQ(paging.offset(), 90);
  paging.showReply(100, 10);
  EXPECT_EQ(paging.displayText(), "顯示: 91-100");
}

TEST(ListPaging, HeaderPressesToggleTheSortAndGoToTheFirstRow) {
  ListPaging paging(dealDateColumn);
  EXPECT_EQ(paging.sortColumn(), 1);
  paging.sortByColumn(1);
  // Pressing the header of the column already sorted flips its sign. Pressing another column sorts
  // it ascending and resets the offset to 0.
  EXPECT_EQ(paging.sortColumn(), -1);
  paging.showReply(70, 32);
  paging.toNext();
  paging.sortByColumn(4);
  EXPECT_EQ(paging.sortColumn(), 4);
  EXPECT_EQ(paging.offset(), 0);
  paging.sortByColumn(4);
  EXPECT_EQ(paging.sortColumn(), -4);
  paging.sortByColumn(4);
  EXPECT_EQ(paging.sortColumn(), 4);
}

// Pages of 10 through 25 rows, as a user walks them.
TEST(ListPaging, WalksTwentyFiveRowsTenAPage) {
  ListPaging paging(buildingNameColumn);
  paging.showReply(25, 10);
  EXPECT_EQ(paging.displayText(), "顯示: 1-10");
  EXPECT_EQ(paging.totalText(), "總數: 25");
  EXPECT_TRUE(paging.hasNext());
  EXPECT_FALSE(paging.hasPrevious());

  ASSERT_TRUE(paging.toNext());
  paging.showReply(25, 10);
  EXPECT_EQ(paging.displayText(), "顯示: 11-20");
  ASSERT_TRUE(paging.toNext());
  paging.showReply(25, 5);
  EXPECT_EQ(paging.displayText(), "顯示: 21-25");
  EXPECT_FALSE(paging.hasNext());
  EXPECT_FALSE(paging.toNext());
  // A short last page (20+5 = 25) leaves the step at 10.
  EXPECT_EQ(paging.pageSize(), 10) << "a short last page does not shrink the step";

  ASSERT_TRUE(paging.toPrevious());
  EXPECT_EQ(paging.offset(), 10);
  paging.toFirst();
  paging.showReply(25, 10);
  ASSERT_TRUE(paging.toLast());
  EXPECT_EQ(paging.offset(), 20) << "the last page straight from the first";
}

TEST(ListPaging, NothingFoundAndNoStepYet) {
  ListPaging paging(buildingNameColumn);
  // Before any reply the step is unknown, so toLast refuses and the offset stays 0.
  EXPECT_FALSE(paging.toLast()) << "no reply has carried a row: no step to divide by";
  EXPECT_EQ(paging.offset(), 0);
  paging.showReply(0, 0);
  EXPECT_EQ(paging.totalText(), "總數: 0");
  EXPECT_EQ(paging.displayText(), "顯示: 1-0");
  EXPECT_FALSE(paging.hasNext());
  EXPECT_FALSE(paging.hasPrevious());
  EXPECT_FALSE(paging.toLast());
  EXPECT_FALSE(paging.toPrevious());

  paging.showReply(30, 10);
  ASSERT_TRUE(paging.toLast());
  EXPECT_EQ(paging.offset(), 20) << "a total that is a multiple of the step";
  // A failed fetch zeroes the total, so no next page is offered.
  paging.showFailure();
  EXPECT_EQ(paging.total(), 0);
  EXPECT_FALSE(paging.hasNext());
}

TEST(ListPaging, HeaderPressesToggleTheOrderAndGoBackToTheFirstRow) {
  ListPaging paging(buildingNameColumn);
  EXPECT_EQ(paging.sortColumn(), 3) << "by name at first";
  paging.showReply(25, 10);
  paging.toNext();
  paging.sortByColumn(3);
  EXPECT_EQ(paging.sortColumn(), -3);
  EXPECT_EQ(paging.offset(), 0);
  paging.sortByColumn(3);
  EXPECT_EQ(paging.sortColumn(), 3);
  paging.sortByColumn(6);
  EXPECT_EQ(paging.sortColumn(), 6);
}

}  // namespace
