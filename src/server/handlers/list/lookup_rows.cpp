/*
 * Writes every row of one of six tables as a list row, in id order and without a total; the
 * explicit instantiations below match the header's extern declarations.
 */
#include "server/handlers/list/lookup_rows.h"

#include "db/cursor.h"
#include "server/handlers/list/list_texts.h"
#include "shared/records/records.h"
#include "shared/wire/list_rows.h"

template <class T>
void writeWholeList(WWWconnection& con) {
  dbCursor<T> cursor;
  // An empty table writes nothing, since the do-while needs a current row.
  if (cursor.select(dbQuery("order by id")) == 0) return;
  do {
    const T& row = cursor.currentRecord();
    writeListRow(con, LookupListRow{.oid = decimalText(row.oid), .id = row.id, .name = row.name});
  } while (cursor.next());
}

template void writeWholeList<Category>(WWWconnection&);
template void writeWholeList<Type>(WWWconnection&);
template void writeWholeList<Direction>(WWWconnection&);
template void writeWholeList<Detail>(WWWconnection&);
template void writeWholeList<District>(WWWconnection&);
template void writeWholeList<Employee>(WWWconnection&);
