#pragma once
// A list reply's row as the grid shows it: its texts (Big5, as the server
// sent them) in column order, the oid first.
#include <string>
#include <vector>

#include "shared/wire/list_rows.h"

using ListRow = std::vector<std::string>;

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
