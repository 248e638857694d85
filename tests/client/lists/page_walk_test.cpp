// The walk of a record window across a paged list's rows, without a window.
#include <gtest/gtest.h>

#include "client/lists/page_walk.h"

namespace {

// walkStep takes a window result, the current row and the rows on the page. Previous and next move
// by one row, or ask for a page turn at row 0 or at the last row, and any other result ends the
// walk. After a turn, rowAfterTurn picks the last or the first row, or -1 if the page came back
// empty. The offers functions add a page beyond the current one to the row check.
TEST(PageWalk, PreviousAndNextMoveOnThePageOrTurnItAndAnEmptiedPageEndsTheWalk) {
  EXPECT_EQ(walkStep(ModalResult::previous, 3, 5), (WalkStep{WalkMove::showRow, 2}));
  EXPECT_EQ(walkStep(ModalResult::previous, 0, 5), (WalkStep{WalkMove::previousPageLast}));
  EXPECT_EQ(walkStep(ModalResult::next, 3, 5), (WalkStep{WalkMove::showRow, 4}));
  EXPECT_EQ(walkStep(ModalResult::next, 4, 5), (WalkStep{WalkMove::nextPageFirst}));
  EXPECT_EQ(walkStep(1, 2, 5), (WalkStep{WalkMove::end}));
  EXPECT_EQ(walkStep(2, 2, 5), (WalkStep{WalkMove::end}));

  EXPECT_EQ(rowAfterTurn(WalkMove::previousPageLast, 32), 31);
  EXPECT_EQ(rowAfterTurn(WalkMove::nextPageFirst, 7), 0);
  EXPECT_EQ(rowAfterTurn(WalkMove::nextPageFirst, 0), -1);
  EXPECT_EQ(rowAfterTurn(WalkMove::previousPageLast, 0), -1);

  EXPECT_FALSE(offersPrevious(0, false));
  EXPECT_TRUE(offersPrevious(0, true));
  EXPECT_TRUE(offersPrevious(1, false));
  EXPECT_FALSE(offersNext(4, 5, false));
  EXPECT_TRUE(offersNext(4, 5, true));
  EXPECT_TRUE(offersNext(3, 5, false));
}

}  // namespace
