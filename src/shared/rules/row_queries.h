#pragma once
// The two questions the table rules ask of a table. The values are bound to
// the query, never pasted into its text, so a name holding a quote, or a Big5
// character whose second byte is a backslash (許, 功), matches exactly itself
// and can never add a condition of its own.
#include <string>
#include <string_view>

#include "db/cursor.h"
#include "db/query.h"
#include "db/reference.h"

// True when a row of T other than `except` has `field` equal to `value`
// (texts compare exactly, byte for byte). `except` is the stored row being
// changed, found by its own identity; null on insert, where every row counts.
template <class T>
bool textUsedByOtherRow(std::string_view field, const std::string& value, dbReference<T> except = {}) {
  dbQuery sameText;
  sameText.add(field).add(" = ").bind(value);
  dbCursor<T> rows;
  for (bool more = rows.selectForRule(sameText) > 0; more; more = rows.gotoNext())
    if (rows.currentOid() != except.getOid()) return true;
  return false;
}

// True when some row of Referrer has its reference `field` naming `row`.
template <class Referrer>
bool anyRowRefersTo(std::string_view field, oid_t row) {
  dbQuery naming;
  naming.add(field).add(" = ").bind(static_cast<int64_t>(row));
  dbCursor<Referrer> rows;
  return rows.select(naming) > 0;
}
