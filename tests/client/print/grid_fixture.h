#pragma once
// Grids for the layout and export tests: an oid column 1 wide, texts, then
// amounts.
#include <QString>

#include "client/print/grid_snapshot.h"

// `rows` data rows under a header: "ID" (1 wide), "樓盤" (120), "座" (60),
// "售價" (90, amounts like "1,234.50"), "面積" (70).
inline GridSnapshot listGrid(int rows, int rowHeight = 21) {
  GridSnapshot grid;
  grid.columnWidths = {1, 120, 60, 90, 70};
  grid.headerRows = 1;
  grid.rows.push_back({QStringLiteral("ID"), QStringLiteral("樓盤"), QStringLiteral("座"),
                       QStringLiteral("售價"), QStringLiteral("面積")});
  grid.rowHeights.push_back(24);
  for (int r = 1; r <= rows; ++r) {
    grid.rows.push_back({QString::number(1000 + r), QStringLiteral("海景花園%1").arg(r),
                         QStringLiteral("%1座").arg(r % 7), QStringLiteral("1,%1.50").arg(r % 1000, 3, 10, QChar(u'0')),
                         QString::number(500 + r)});
    grid.rowHeights.push_back(rowHeight);
  }
  return grid;
}
