#pragma once
// A list reply's row as the grid shows it: its texts (Big5, as the server
// sent them) in column order, the oid first.
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/wire/list_rows.h"

using ListRow = std::vector<std::string>;

// The oid a row's text holds; 0 when it is not a number.
inline int32_t oidOfText(const std::string& text) {
  int32_t oid = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), oid);
  return error == std::errc() && end == text.data() + text.size() ? oid : 0;
}

inline ListRow cellsOf(const LookupListRow& row) { return {row.oid, row.id, row.name}; }
inline ListRow cellsOf(const BuildingListRow& row) {
  return {row.oid, row.district, row.id, row.name, row.address, row.developer, row.year, row.remark};
}

template <class Row>
std::vector<ListRow> cellsOf(const std::vector<Row>& rows) {
  std::vector<ListRow> cells;
  cells.reserve(rows.size());
  for (const Row& row : rows) cells.push_back(cellsOf(row));
  return cells;
}
