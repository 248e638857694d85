/*
 * Turns a table widget into a grid snapshot of plain texts and sizes, and converts widget fonts
 * into page fonts. captureGrid reads the column widths, then the header texts and each shown row
 * through the grid's model, so the snapshot holds what the display role shows rather than the
 * items themselves.
 */
#include "client/print/ui/grid_capture.h"

#include <QHeaderView>
#include <QTableWidget>

#include "client/print/page_units.h"

namespace {

int headerHeight(const QHeaderView& header) {
  // A header never shown yet has no height of its own.
  return header.height() > 0 && header.isVisible() ? header.height() : header.sizeHint().height();
}

QStringList headerTexts(const QTableWidget& grid) {
  QStringList texts;
  const QAbstractItemModel& model = *grid.model();
  for (int c = 0; c < grid.columnCount(); ++c)
    texts.append(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
  return texts;
}

QStringList rowTexts(const QTableWidget& grid, int row) {
  QStringList texts;
  const QAbstractItemModel& model = *grid.model();
  for (int c = 0; c < grid.columnCount(); ++c)
    texts.append(model.data(model.index(row, c), Qt::DisplayRole).toString());
  return texts;
}

}  // namespace

PageFont fontSpecOf(const QFont& font) {
  PageFont spec;
  spec.family = font.family();
  // A font set in points reports no pixel size, so its point size is converted to page units
  // instead.
  spec.pixelSize = font.pixelSize() > 0 ? font.pixelSize() : pointsToUnits(font.pointSizeF());
  spec.bold = font.bold();
  spec.italic = font.italic();
  return spec;
}

GridSnapshot captureGrid(const QTableWidget& grid) {
  GridSnapshot snapshot;
  snapshot.font = fontSpecOf(grid.font());
  for (int c = 0; c < grid.columnCount(); ++c)
    snapshot.columnWidths.push_back(grid.isColumnHidden(c) ? 0 : grid.columnWidth(c));
  if (!grid.horizontalHeader()->isHidden()) {
    snapshot.headerRows = 1;
    snapshot.rows.push_back(headerTexts(grid));
    snapshot.rowHeights.push_back(headerHeight(*grid.horizontalHeader()));
  }
  for (int r = 0; r < grid.rowCount(); ++r) {
    // Hidden rows are left out entirely, so rows and rowHeights stay the same length but a
    // snapshot row index no longer equals the grid's row number.
    if (grid.isRowHidden(r)) continue;
    snapshot.rows.push_back(rowTexts(grid, r));
    snapshot.rowHeights.push_back(grid.rowHeight(r));
  }
  return snapshot;
}
