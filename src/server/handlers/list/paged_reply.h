#pragma once
// Paging of the long lists: the reply starts with the number of selected
// rows, then carries at most one page of them from the requested offset. The
// client pages by offset alone; the server keeps nothing between requests.
#include <cstdint>

#include "db/query.h"
#include "shared/protocol/connection.h"
#include "shared/records/tolvar_cursor.h"
#include "shared/wire/list_rows.h"

// The rows one reply carries from offset out of total: none for an offset
// outside 0..total-1, otherwise at least one whatever the page size says.
int32_t pageRowCount(int32_t total, int32_t offset, int32_t pageSize);
// The most rows one reply carries: the page size, and at least one.
int32_t pageRowLimit(int32_t pageSize);

// Selects the query through the cursor, writes the total and the page's rows
// (writeRow(cursor) for each, with the cursor on the row). The cursor counts
// the selection and holds only the page's rows, so a page costs what the page
// and the count cost, not the whole selection. The end marker is the
// caller's: the message list puts more after its rows.
template <class T, class WriteRow>
void writePage(WWWconnection& con, tolvarCursor<T>& cursor, const dbQuery& query, int32_t offset, int32_t pageSize,
               WriteRow writeRow) {
  const std::size_t first = offset < 0 ? 0 : static_cast<std::size_t>(offset);
  const std::size_t limit = offset < 0 ? 0 : static_cast<std::size_t>(pageRowLimit(pageSize));
  // List rows show names and numbers, never a row's contacts or events.
  cursor.skipArrays();
  const int32_t total = cursor.selectWindow(query, first, limit);
  writeListTotal(con, total);
  const int32_t rows = pageRowCount(total, offset, pageSize);
  // The window's first row, row offset of the selection, is current.
  if (rows == 0 || cursor.position() != first || !cursor.get()) return;
  for (int32_t written = 0;;) {
    writeRow(cursor);
    if (++written == rows || !cursor.next()) break;
  }
}
