#include "client/messages/ui/message_list_columns.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

#include "client/ui/list_grid.h"

namespace {

constexpr int designDateWidth = 80;
constexpr int designNameWidth = 80;
constexpr int designTextWidth = 460;
constexpr int minTextWidth = 200;

// The width a cell needs to show this text whole: the item view leaves a
// margin on each side of the text and a grid line at the cell's edge.
int widthShowingWhole(const QTableWidget& grid, const QString& text) {
  const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
  return QFontMetrics(grid.font()).horizontalAdvance(text) + 2 * margin + (grid.showGrid() ? 1 : 0);
}

// The widest date the list shows: "yyyy/mm/dd" in the font's widest digit.
int widestDateWidth(const QTableWidget& grid) {
  int widest = 0;
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    const QString d(1, QChar(digit));
    widest = std::max(widest, widthShowingWhole(grid, d.repeated(4) + u'/' + d.repeated(2) + u'/' + d.repeated(2)));
  }
  return widest;
}

// Widens a column to `needed`, taking the width from the text column.
void widen(QTableWidget& grid, int column, int needed) {
  const int growth = needed - grid.columnWidth(column);
  if (growth <= 0) return;
  grid.setColumnWidth(column, needed);
  grid.setColumnWidth(messageTextColumn, std::max(minTextWidth, grid.columnWidth(messageTextColumn) - growth));
}

}  // namespace

void setUpMessageListColumns(QTableWidget& grid, int rowHeight) {
  setUpListGrid(grid,
                {{QStringLiteral("ID"), 1},
                 {QStringLiteral("日期"), designDateWidth},
                 {QStringLiteral("由員工"), designNameWidth},
                 {QStringLiteral("至員工"), designNameWidth},
                 {QStringLiteral("信息"), designTextWidth}},
                rowHeight);
  widen(grid, messageDateColumn, widestDateWidth(grid));
}

void fitMessageListNames(QTableWidget& grid) {
  for (const int column : {messageFromColumn, messageToColumn}) {
    int needed = 0;
    for (int row = 0; row < grid.rowCount(); ++row)
      if (const QTableWidgetItem* item = grid.item(row, column))
        needed = std::max(needed, widthShowingWhole(grid, item->text()));
    widen(grid, column, std::min(needed, maxNameColumnWidth));
  }
}
