#pragma once
// The display code (`id`) the server gives a new lookup row or building when
// the client leaves it empty: "101" in an empty table, otherwise the id that
// sorts first in descending text order plus 1. Ids are texts, so with "999"
// and "1000" stored, "999" sorts first and the next id is "1000" again; the
// agency's codes are short numbers and that is the order they were always
// numbered in.
//
// The caller must hold a write transaction (dbExclusiveLock) from this call
// until the new row is stored: write transactions are serialised, so no two
// commands running at once can read the same last id.
#include <string>
#include <string_view>

#include "db/cursor.h"
#include "db/query.h"

// The id after `last`: its value plus 1, in decimal. Empty when `last` is not
// a whole decimal number of 32 bits (an optional '-' and digits, nothing
// else) or when the sum would not fit.
std::string idFollowing(std::string_view last);

template <class T>
std::string generatedId() {
  dbQuery everyRowByIdDescending;
  everyRowByIdDescending.orderBy("id desc");
  dbCursor<T> rows;
  // Only the first row is read: the others would all be fetched for nothing.
  if (rows.selectForRule(everyRowByIdDescending, 1) == 0) return "101";
  return idFollowing(rows->id);
}
