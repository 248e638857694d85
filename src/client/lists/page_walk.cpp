/*
 * Maps a record window's modal result and the current row to the next walk step across grid pages.
 */
#include "client/lists/page_walk.h"

WalkStep walkStep(int modalResult, int row, int rowCount) {
  if (modalResult == ModalResult::previous)
    return row <= 0 ? WalkStep{WalkMove::previousPageLast} : WalkStep{WalkMove::showRow, row - 1};
  if (modalResult == ModalResult::next)
    return row >= rowCount - 1 ? WalkStep{WalkMove::nextPageFirst} : WalkStep{WalkMove::showRow, row + 1};
  return WalkStep{WalkMove::end};
}

int rowAfterTurn(WalkMove turn, int newRowCount) {
  // An empty page ends the walk.
  if (newRowCount <= 0) return -1;
  return turn == WalkMove::previousPageLast ? newRowCount - 1 : 0;
}

bool offersPrevious(int row, bool previousPageEnabled) { return previousPageEnabled || row > 0; }

bool offersNext(int row, int rowCount, bool nextPageEnabled) { return nextPageEnabled || row < rowCount - 1; }
