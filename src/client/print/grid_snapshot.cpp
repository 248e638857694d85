/*
 * Sums the column widths and reads a cell, giving an empty text for an out-of-range row or column.
 */
#include "client/print/grid_snapshot.h"

#include <numeric>

int GridSnapshot::totalWidth() const {
  return std::accumulate(columnWidths.begin(), columnWidths.end(), 0);
}

QString GridSnapshot::cell(int row, int column) const {
  if (row < 0 || row >= rowCount()) return {};
  return rows[static_cast<std::size_t>(row)].value(column);
}
