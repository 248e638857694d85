/*
 * Sets up and reads the grids of the employee and message windows, where column 0 holds each row's
 * oid as text. Rows are found by that oid or by the selection, and each cell write puts in a new
 * item.
 */
#include "client/ui/list_grid.h"

#include <QHeaderView>
#include <QTableWidget>

#include "shared/ui/message_boxes.h"
#include "shared/ui/row_grid.h"

// Widths come from the column list, then column 0 is cut to 1 pixel whatever width it was given.
// Rows are at least rowHeight high.
void setUpListGrid(QTableWidget& grid, std::initializer_list<GridColumn> columns, int rowHeight) {
  grid.setColumnCount(static_cast<int>(columns.size()));
  QStringList titles;
  for (const GridColumn& column : columns) titles << column.title;
  grid.setHorizontalHeaderLabels(titles);
  int index = 0;
  for (const GridColumn& column : columns) grid.setColumnWidth(index++, column.width);
  grid.horizontalHeader()->setMinimumSectionSize(1);
  grid.setColumnWidth(0, 1);
  grid.horizontalHeader()->setHighlightSections(false);
  grid.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid.verticalHeader()->setMinimumSectionSize(rowHeight);
  setUpRowGrid(grid, rowHeight);
}

// Cells beyond the column count are dropped. A column without a cell gets no item, which gridCell
// reads as an empty text.
void addGridRow(QTableWidget& grid, const QStringList& cells, std::optional<int> at) {
  const int row = at.value_or(grid.rowCount());
  grid.insertRow(row);
  for (int column = 0; column < cells.size() && column < grid.columnCount(); ++column)
    setGridCell(grid, row, column, cells[column]);
}

QString gridCell(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

void setGridCell(QTableWidget& grid, int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid.setItem(row, column, item);
}

// Ranges can come in any order, so the smallest topRow is kept: with rows 3 and 1 selected, the
// result is 1.
std::optional<int> selectedGridRow(const QTableWidget& grid) {
  std::optional<int> top;
  for (const QTableWidgetSelectionRange& range : grid.selectedRanges())
    if (!top || range.topRow() < *top) top = range.topRow();
  return top;
}

std::optional<int> selectedRowOrSay(const QTableWidget& grid, const QString& refusal, QWidget* owner) {
  const std::optional<int> row = selectedGridRow(grid);
  if (!row) showInfo(refusal, owner);
  return row;
}

// Scans from the top, so the first of duplicate oids wins. Since gridRowOid reads an unreadable
// cell as 0, asking for oid 0 can also match such a row.
std::optional<int> gridRowOfOid(const QTableWidget& grid, int oid) {
  for (int row = 0; row < grid.rowCount(); ++row)
    if (gridRowOid(grid, row) == oid) return row;
  return std::nullopt;
}

int gridRowOid(const QTableWidget& grid, int row) {
  bool ok = false;
  const int oid = gridCell(grid, row, 0).toInt(&ok);
  return ok ? oid : 0;
}
