#pragma once
// What an export writes: the heading lines, two empty rows after them, then
// every row of the printed grid without its narrow (oid) columns. The table
// keeps the grid's column count: columns freed at the right stay empty.
#include <QStringList>

#include <optional>
#include <vector>

#include "client/print/grid_snapshot.h"
#include "client/print/print_recipe.h"

struct ExportTable {
  std::vector<QStringList> rows;   // every row has columnCount() texts
  std::vector<int> columnWidths;   // 0 for the empty columns at the right
  int lastTextColumn = -1;         // columns after it hold numbers; -1: all text
  int dataRowCount = 0;            // the printed grid's rows below its header
  int headingRowCount = 0;         // heading lines and their two empty rows, first
  int headerRowCount = 0;          // the grid's header rows, right after them

  int columnCount() const { return static_cast<int>(columnWidths.size()); }
  bool isNumberColumn(int column) const { return lastTextColumn != -1 && column > lastTextColumn; }
};

// lastTextColumn as the grid was printed with (-1: the grid's last column).
ExportTable buildExportTable(const TitleStep& heading, const GridSnapshot& grid, int lastTextColumn);

// The number a cell holds: only a cell of a number column, and only when its
// text is a number as the lists show it ("1,234.50", "-5"). Any other text
// ("1,2" parking spaces, "1e5", "NA") is a text and stays exactly as shown.
std::optional<double> cellNumber(const ExportTable& table, int column, const QString& text);
