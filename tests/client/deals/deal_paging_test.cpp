/*
 * Checks the paging of the deal lists against the server's replies. showReply takes the total and
 * the rows one reply held, and the page size and the shown range follow from these. The moves
 * return whether they went anywhere. A header press changes the sort and goes back to the first
 * row.
 */
#include <gtest/gtest.h>

#include "client/deals/deal_paging.h"

TEST(DealPagingTest, SeventyRowsAtThirtyTwoAPage) {
  DealPaging paging;
  // The first reply of 70 holds 32 rows, so a page is 32 and the range reads offset+1 to
  // offset+rows.
  paging.showReply(70, 32);
  EXPECT_EQ(paging.displayText(), "顯示: 1-32");
  EXPECT_FALSE(paging.hasPrevious());
  ASSERT_TRUE(paging.toLast());
  // The last page starts at the highest multiple of the page size below the total: 70 at 32 a page
  // gives pages at 0, 32 and 64.
  EXPECT_EQ(paging.offset(), 64);
  // The last page's reply holds 6 rows, so the range ends at 64 + 6 = 70.
  paging.showReply(70, 6);
  EXPECT_EQ(paging.totalText(), "總數: 70");
  EXPECT_EQ(paging.displayText(), "顯示: 65-70");
  EXPECT_FALSE(paging.hasNext());
  EXPECT_FALSE(paging.toNext());
  ASSERT_TRUE(paging.toPrevious());
  // One step back from the last page is 64 − 32 = 32.
  EXPECT_EQ(paging.offset(), 32);
}

TEST(DealPagingTest, SixtyFourRowsLastPageIsTheSecond) {
  DealPaging paging;
  paging.showReply(64, 32);
  // 64 rows fill exactly two pages, so the last one starts at 32 and not at an empty page at 64.
  ASSERT_TRUE(paging.toLast());
  paging.showReply(64, 32);
  EXPECT_EQ(paging.displayText(), "顯示: 33-64");
}

TEST(DealPagingTest, NothingFoundShowsOneToZero) {
  DealPaging paging;
  // With no rows the range reads offset+1 to offset+0, which gives 1-0, and no move succeeds.
  paging.showReply(0, 0);
  EXPECT_EQ(paging.displayText(), "顯示: 1-0");
  EXPECT_FALSE(paging.toLast());
  EXPECT_FALSE(paging.toNext());
  EXPECT_FALSE(paging.toPrevious());
}

TEST(DealPagingTest, StepFollowsTheServersPageSizeWhenItShrinks) {
  DealPaging paging;
  paging.showReply(100, 32);
  EXPECT_EQ(paging.pageSize(), 32);
  paging.toFirst();
  // The page size follows the row count of the latest reply, so here the step drops from 32 to 10.
  paging.showReply(100, 10);  // the server now sends 10 a page
  EXPECT_EQ(paging.pageSize(), 10);
  ASSERT_TRUE(paging.toNext());
  EXPECT_EQ(paging.offset(), 10);
  paging.showReply(100, 10);
  ASSERT_TRUE(paging.toLast());
  // With 10 a page over 100 rows, the last page starts at 90.
  EXPECT_EQ(paging.offset(), 90);
  paging.showReply(100, 10);
  EXPECT_EQ(paging.displayText(), "顯示: 91-100");
}

TEST(DealPagingTest, HeaderPressesToggleTheSortAndGoToTheFirstRow) {
  DealPaging paging;
  // A fresh paging sorts by column 1, and pressing the same column negates it.
  EXPECT_EQ(paging.sortColumn(), 1);
  paging.sortByColumn(1);
  EXPECT_EQ(paging.sortColumn(), -1);
  paging.showReply(70, 32);
  paging.toNext();
  // Pressing another column sorts by it ascending and goes back to offset 0, even after a toNext.
  paging.sortByColumn(4);
  EXPECT_EQ(paging.sortColumn(), 4);
  EXPECT_EQ(paging.offset(), 0);
  paging.sortByColumn(4);
  EXPECT_EQ(paging.sortColumn(), -4);
  paging.sortByColumn(4);
  EXPECT_EQ(paging.sortColumn(), 4);
}
