/*
 * Builds the export table from a heading and a grid snapshot. Columns wider than narrowColumnWidth
 * are packed to the left. Heading lines go into the first column, followed by two empty rows, and
 * the grid's rows come after them. cellNumber reads a cell as a number only inside a number
 * column.
 */
#include "client/print/export_table.h"

#include "shared/format/number_text.h"

namespace {

std::vector<int> keptColumns(const GridSnapshot& grid) {
  std::vector<int> kept;
  for (int c = 0; c < grid.columnCount(); ++c)
    if (grid.columnWidths[static_cast<std::size_t>(c)] > narrowColumnWidth) kept.push_back(c);
  return kept;
}

// The last text column once the left-out columns at or before it are gone.
int shiftedLastTextColumn(const GridSnapshot& grid, int lastTextColumn) {
  int leftOut = 0;
  // Bounded by the column count, so a last text column beyond the grid counts only real columns.
  for (int c = 0; c <= lastTextColumn && c < grid.columnCount(); ++c)
    if (grid.columnWidths[static_cast<std::size_t>(c)] <= narrowColumnWidth) ++leftOut;
  // For example, with narrow column 0 left out and lastTextColumn 3, the result is 2.
  return leftOut < lastTextColumn ? lastTextColumn - leftOut : lastTextColumn;
}

QStringList emptyRow(int columns) {
  QStringList row;
  for (int c = 0; c < columns; ++c) row.append(QString());
  return row;
}

}  // namespace

ExportTable buildExportTable(const TitleStep& heading, const GridSnapshot& grid, int lastTextColumn) {
  const int columns = grid.columnCount();
  const std::vector<int> kept = keptColumns(grid);
  ExportTable table;
  // The kept widths fill the front; the rest stay 0, so the column count stays the grid's.
  table.columnWidths.assign(static_cast<std::size_t>(columns), 0);
  for (std::size_t i = 0; i < kept.size(); ++i)
    table.columnWidths[i] = grid.columnWidths[static_cast<std::size_t>(kept[i])];
  // -1 is resolved to the grid's last column before the shift.
  table.lastTextColumn = shiftedLastTextColumn(grid, resolvedLastTextColumn(grid, lastTextColumn));
  table.dataRowCount = grid.dataRowCount();

  bool headed = false;
  for (const QString& line : {heading.title, heading.subtitle, heading.third}) {
    if (line.isEmpty()) continue;
    QStringList row = emptyRow(columns);
    // With no columns the row stays all empty and the line is lost.
    if (columns > 0) row[0] = line;
    table.rows.push_back(row);
    headed = true;
  }
  // The two empty rows are added only when a heading line was written: three lines give a
  // headingRowCount of 5.
  if (headed) table.rows.insert(table.rows.end(), 2, emptyRow(columns));
  table.headingRowCount = static_cast<int>(table.rows.size());
  table.headerRowCount = grid.headerRows;

  for (int r = 0; r < grid.rowCount(); ++r) {
    QStringList row = emptyRow(columns);
    // Index i is the position among the kept columns, not in the grid.
    for (std::size_t i = 0; i < kept.size(); ++i) row[static_cast<int>(i)] = grid.cell(r, kept[i]);
    table.rows.push_back(row);
  }
  return table;
}

std::optional<double> cellNumber(const ExportTable& table, int column, const QString& text) {
  // A number-like text in a text column stays text.
  if (!table.isNumberColumn(column)) return std::nullopt;
  return parseShownNumber(text.toStdString());
}
