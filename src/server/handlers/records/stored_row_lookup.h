#pragma once
// Finding stored rows for the record commands. Main rows keep their own oid
// in their `oid` field and are found by it; contacts and events have no such
// field and are reached through their owner's array.
#include <cstddef>
#include <optional>

#include "db/cursor.h"
#include "db/query.h"
#include "db/reference.h"

// Selects the main row whose `oid` is `oid`; false when there is none. Oids
// are positive, so 0 and below name no row.
template <class T>
bool selectByOid(dbCursor<T>& rows, oid_t oid) {
  if (oid <= 0) return false;
  dbQuery byOid;
  byOid.add("oid = ").bind(oid);
  return rows.selectForRule(byOid) > 0;
}

// The position of `oid` in an owner's array, first match in array order.
template <class T>
std::optional<std::size_t> positionIn(const dbArray<dbReference<T>>& refs, oid_t oid) {
  if (oid <= 0) return std::nullopt;
  for (std::size_t i = 0; i < refs.length(); ++i)
    if (refs[i].getOid() == oid) return i;
  return std::nullopt;
}

// Removes the rows an array names; a reference that names no row is skipped.
template <class T>
void removeNamedRows(const dbArray<dbReference<T>>& refs) {
  dbCursor<T> rows(dbCursorForUpdate);
  for (const dbReference<T>& ref : refs)
    if (rows.at(ref) != nullptr) rows.remove();
}
