#pragma once
// A grid wider than its page prints in runs of columns, each run across as
// many pages as its rows need: the print preview and the word-processor
// export split a wide grid the same way.
#include <vector>

// Columns [first, end) that print side by side.
struct ColumnBand {
  int first = 0;
  int end = 0;
};

// Greedy: a band takes columns while they fit in `room`; a column wider than
// the room is a band of its own. At least one band, also for no columns.
std::vector<ColumnBand> columnBands(const std::vector<int>& widths, double room);
