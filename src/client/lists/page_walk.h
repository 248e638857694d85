#pragma once
// How a paged list window walks its grid while a record window (the
// property editor, a deal window) is shown for one row after another:
// previous and next across pages. Rows count from 0 (the grid's first data
// row). The record window's modal results ModalResult::previous and
// ModalResult::next move the walk.
#include "shared/ui/modal_results.h"

enum class WalkMove {
  showRow,           // show `row` of the same page
  previousPageLast,  // turn to the previous page and show its last row
  nextPageFirst,     // turn to the next page and show its first row
  end,               // the record window closed otherwise
};

struct WalkStep {
  WalkMove move;
  int row = -1;  // with showRow
  bool operator==(const WalkStep&) const = default;
};

// Where the record window's modal result leads from `row` of a page of `rowCount` rows.
WalkStep walkStep(int modalResult, int row, int rowCount);

// The row to show after a page turn, or -1 when the new page has no rows
// (it was emptied meanwhile, or the turn failed): the walk ends.
int rowAfterTurn(WalkMove turn, int newRowCount);

// Whether the record window offers previous and next for `row`.
bool offersPrevious(int row, bool previousPageEnabled);
bool offersNext(int row, int rowCount, bool nextPageEnabled);
