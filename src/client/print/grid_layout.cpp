// A grid across pages: rows never split, the header rows repeated at the top
// of every page, columns that do not fit beside each other continued in a
// further run of pages.
#include <algorithm>
#include <cmath>
#include <utility>

#include "client/print/column_bands.h"
#include "client/print/page_units.h"
#include "client/print/report_layout.h"

namespace {

constexpr double cellPadding = 2;
constexpr int defaultRowHeight = 20;

// The grid's widths, the oid column left out; a number column is widened to
// its widest text at the printed font, so no digit is cut or runs into the
// column before it.
std::vector<int> printedWidths(const GridSnapshot& grid, int lastTextColumn, const TextMeasure& measure) {
  std::vector<int> widths = grid.columnWidths;
  if (!widths.empty() && widths.front() < narrowColumnWidth) widths.front() = 0;
  for (int c = lastTextColumn + 1; c < static_cast<int>(widths.size()); ++c) {
    int& width = widths[static_cast<std::size_t>(c)];
    if (width <= 0) continue;
    double widest = 0;
    for (int r = 0; r < grid.rowCount(); ++r) widest = std::max(widest, measure.width(grid.cell(r, c)));
    width = std::max(width, static_cast<int>(std::ceil(widest + 2 * cellPadding)) + 1);
  }
  return widths;
}

class GridPrinter {
 public:
  GridPrinter(PageBuilder& pages, QPointF at, const GridSnapshot& grid, int lastTextColumn)
      : pages_(pages), at_(at), grid_(grid), lastTextColumn_(resolvedLastTextColumn(grid, lastTextColumn)),
        measure_(grid.font),
        widths_(printedWidths(grid, lastTextColumn_, measure_)),
        top_(millimetresToUnits(gridTopMarginMm)),
        bottom_(pages.pageHeight() - millimetresToUnits(gridBottomMarginMm)) {}

  void print() {
    const double room = pages_.pageWidth() - at_.x() - millimetresToUnits(pageSideMarginMm);
    const std::vector<ColumnBand> bands = columnBands(widths_, room);
    for (std::size_t b = 0; b < bands.size(); ++b) {
      if (b > 0) pages_.newPage();
      printBand(bands[b], b == 0 ? at_.y() : top_, b > 0);
    }
  }

 private:
  int rowHeight(int row) const {
    const auto index = static_cast<std::size_t>(row);
    return index < grid_.rowHeights.size() ? grid_.rowHeights[index] : defaultRowHeight;
  }

  double headerHeight() const {
    double height = 0;
    for (int r = 0; r < grid_.headerRows; ++r) height += rowHeight(r);
    return height;
  }

  void printBand(const ColumnBand& band, double y, bool freshPage) {
    const int firstData = grid_.headerRows;
    // A page the caller began that has no room for the header and one row
    // gives way to a new page at once.
    if (!freshPage && firstData < grid_.rowCount() &&
        y + headerHeight() + rowHeight(firstData) > bottom_) {
      pages_.newPage();
      y = top_;
    }
    y = printHeader(band, y);
    bool rowsOnPage = false;
    for (int r = firstData; r < grid_.rowCount(); ++r) {
      const int height = rowHeight(r);
      if (height <= 0) continue;
      if (rowsOnPage && y + height > bottom_) {
        pages_.newPage();
        y = printHeader(band, top_);
        rowsOnPage = false;
      }
      printRow(band, r, y);
      y += height;
      rowsOnPage = true;
    }
  }

  double printHeader(const ColumnBand& band, double y) {
    for (int r = 0; r < grid_.headerRows; ++r) {
      printRow(band, r, y);
      y += rowHeight(r);
    }
    return y;
  }

  void printRow(const ColumnBand& band, int row, double y) {
    double x = at_.x();
    for (int c = band.first; c < band.end; ++c) {
      const int width = widths_[static_cast<std::size_t>(c)];
      if (width <= 0) continue;
      const QString text = grid_.cell(row, c);
      if (!text.isEmpty()) {
        const bool number = c > lastTextColumn_;
        const QRectF box(x + cellPadding, y, width - 2 * cellPadding, rowHeight(row));
        // A text longer than its column shows that it goes on ("…").
        pages_.add(TextOp{box, number ? text : measure_.fitted(text, box.width()), grid_.font,
                          number ? Qt::AlignRight : Qt::AlignLeft, true});
      }
      x += width;
    }
  }

  PageBuilder& pages_;
  QPointF at_;
  const GridSnapshot& grid_;
  int lastTextColumn_;
  TextMeasure measure_;
  std::vector<int> widths_;
  double top_;
  double bottom_;
};

}  // namespace

void layOutGrid(PageBuilder& pages, QPointF at, const GridSnapshot& grid, int lastTextColumn) {
  pages.canvasFont = grid.font;
  GridPrinter(pages, at, grid, lastTextColumn).print();
}
