/*
 * Maps a client's sort index to orderBy keys. The building and deal lists index a column table by
 * the index's absolute value and pick the ascending or descending entry by its sign. Properties
 * use a fixed switch that depends on the area kind.
 */
#include "server/handlers/list/list_sorts.h"

#include <array>
#include <cstdlib>

namespace {

// One entry per grid column, column 1 first; the oid column has no entry.
struct SortKeys {
  std::string_view ascending;   // the positive index
  std::string_view descending;  // the negated index
};

constexpr std::array<SortKeys, 7> buildingColumns{{
    {"district", "district desc"},
    {"id", "id desc"},
    {"name", "name desc"},
    {"address", "address desc"},
    {"developer", "developer desc"},
    {"year", "year desc"},
    {"remark", "remark desc"},
}};

// The deal columns reach the property, building and district through reference paths.
constexpr std::array<SortKeys, 12> dealColumns{{
    {"transDate desc", "transDate"},  // newest first on the first click
    {"property.type.name", "property.type.name desc"},
    {"property.building.district.name", "property.building.district.name desc"},
    {"property.building.name", "property.building.name desc"},
    {"property.floor", "property.floor desc"},
    {"property.unit", "property.unit desc"},
    {"property.area", "property.area desc"},
    {"property.realArea", "property.realArea desc"},
    {"price", "price desc"},
    {"price", "price desc"},  // the unit-price column sorts by the price
    {"property.garden", "property.garden desc"},
    {"property.pool", "property.pool desc"},
}};

template <std::size_t N>
std::string_view columnKeys(const std::array<SortKeys, N>& columns, int sort) {
  // Example: for buildings, sort -3 gives column 3 and "address desc"; 0 gives column 0 and falls
  // through to no order.
  const std::size_t column = static_cast<std::size_t>(std::abs(sort));
  if (column < 1 || column > N) return {};
  return sort > 0 ? columns[column - 1].ascending : columns[column - 1].descending;
}

}  // namespace

std::string_view buildingSortKeys(int8_t sort) { return columnKeys(buildingColumns, sort); }

std::string_view dealSortKeys(int8_t sort) { return columnKeys(dealColumns, sort); }

std::string_view propertySortKeys(int32_t sort, bool grossArea) {
  switch (sort) {
    case 0: return "building, floor, unit";
    case 1: return "key";
    case 2: return "key desc";
    case 3: return grossArea ? "area" : "realArea";
    case 4: return grossArea ? "area desc" : "realArea desc";
    case 5: return "price";
    case 6: return "price desc";
    case 7: return grossArea ? "averagePrice" : "averageReal";
    case 8: return grossArea ? "averagePrice desc" : "averageReal desc";
    case 9: return "rent";
    case 10: return "rent desc";
    case 11: return "garden";
    case 12: return "garden desc";
    // Any other property sort, such as 13 or -1, falls back to the latest changed first rather
    // than to no order.
    default: return latestChangedFirst;
  }
}
