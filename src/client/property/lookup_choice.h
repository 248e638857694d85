#pragma once
// The property editor's four drop-down lists stand for the main window's
// lookup arrays: editor item i is array entry i (the main window's search
// lists have "所有" before them).
#include <array>
#include <optional>

#include "db/reference.h"

// Before an add: the message for the first of the five search lists
// (category, type, direction, detail, district) that holds nothing but "所有";
// nothing when all five have rows. itemCounts include "所有".
std::optional<const char*> missingLookupMessage(const std::array<int, 5>& itemCounts);

// The editor item that stands for the row `oid`; -1 when no entry holds it.
template <class T>
int lookupItemOf(const dbArray<dbReference<T>>& refs, oid_t oid) {
  for (std::size_t i = 0; i < refs.length(); ++i)
    if (refs[i].getOid() == oid) return static_cast<int>(i);
  return -1;
}

// The row an editor item stands for; the null reference for no item.
template <class T>
dbReference<T> lookupRefAt(const dbArray<dbReference<T>>& refs, int item) {
  if (item < 0 || static_cast<std::size_t>(item) >= refs.length()) return {};
  return refs[static_cast<std::size_t>(item)];
}

// The editor item a search list's choice gives: search item i is editor item
// i - 1; "所有" (item 0) gives the first item.
int editorItemForSearchItem(int searchItem);
