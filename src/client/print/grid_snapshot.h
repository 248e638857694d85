#pragma once
// The texts and measures of a grid as they stood when it was printed. The
// preview keeps this copy, so it can lay the report out again on another
// paper after the window that printed it has changed its grid.
#include <QString>
#include <QStringList>

#include <vector>

#include "client/print/page_font.h"

struct GridSnapshot {
  PageFont font;
  std::vector<int> columnWidths;   // in screen pixels = page units
  std::vector<int> rowHeights;     // one per row of `rows`
  std::vector<QStringList> rows;   // the header row first when headerRows is 1
  int headerRows = 0;              // rows repeated at the top of every page

  int columnCount() const { return static_cast<int>(columnWidths.size()); }
  int rowCount() const { return static_cast<int>(rows.size()); }
  int dataRowCount() const { return rowCount() - headerRows; }
  int totalWidth() const;
  QString cell(int row, int column) const;
};

// The column printing and exporting skip: the hidden oid column of every
// list is 1 pixel wide.
inline constexpr int narrowColumnWidth = 5;

// The last text column a grid prints with: -1 given means every column is text.
inline int resolvedLastTextColumn(const GridSnapshot& grid, int lastTextColumn) {
  return lastTextColumn == -1 ? grid.columnCount() - 1 : lastTextColumn;
}
