#pragma once
// The display code (`id`) the server gives a new lookup row or building when
// the client leaves it empty: "101" in an empty table, otherwise the next
// number after the largest one stored, compared as numbers, so that "999" and
// "1000" are followed by "1001". Ids are texts, and the table decides by the
// one that sorts first in descending text order: when that one is not a
// number (a code such as "A1", or "007"), the next id is its value plus 1 as
// before, or empty when it has none. Stored ids are never renumbered.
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

// True for an id written as the server writes the numbers it gives: digits
// without a leading zero (or "0"), within 32 bits. Among such ids the longer
// is the larger number, and of two as long the one later in text order.
bool isCountingNumber(std::string_view id);

// The largest counting number among the ids of T, or `otherwise` when none
// is. The ids are read by length, then text, off the table's number-order
// index (a condition would have the rows sorted instead); the first
// counting number of that order is the largest. It is nearly always among
// the first few rows: more are read only when longer codes come first.
template <class T>
std::string largestCountingNumber(std::string otherwise) {
  dbQuery numberOrder;
  numberOrder.orderBy("length(id) desc, id desc");
  for (int64_t rowsRead : {int64_t{8}, int64_t{-1}}) {
    dbCursor<T> rows;
    for (bool more = rows.selectForRule(numberOrder, rowsRead) > 0; more; more = rows.gotoNext())
      if (isCountingNumber(rows->id)) return rows->id;
  }
  return otherwise;
}

template <class T>
std::string generatedId() {
  dbQuery everyRowByIdDescending;
  everyRowByIdDescending.orderBy("id desc");
  dbCursor<T> rows;
  // Only the first row is read: the others would all be fetched for nothing.
  if (rows.selectForRule(everyRowByIdDescending, 1) == 0) return "101";
  if (!isCountingNumber(rows->id)) return idFollowing(rows->id);
  return idFollowing(largestCountingNumber<T>(rows->id));
}
