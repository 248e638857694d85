#include "server/handlers/list/lookup_rows.h"

#include "db/cursor.h"
#include "server/handlers/list/list_texts.h"
#include "shared/records/records.h"

template <class T>
void writeWholeList(WWWconnection& con) {
  dbCursor<T> cursor;
  if (cursor.select(dbQuery("order by id")) == 0) return;
  do {
    const T& row = cursor.currentRecord();
    con.writeString(decimalText(row.oid));
    con.writeString(row.id);
    con.writeString(row.name);
  } while (cursor.next());
}

template void writeWholeList<Category>(WWWconnection&);
template void writeWholeList<Type>(WWWconnection&);
template void writeWholeList<Direction>(WWWconnection&);
template void writeWholeList<Detail>(WWWconnection&);
template void writeWholeList<District>(WWWconnection&);
template void writeWholeList<Employee>(WWWconnection&);
