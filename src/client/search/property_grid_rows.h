#pragma once
// The rows of a property list reply as the result grid holds them.
#include <cstdint>
#include <vector>

#include "client/search/property_columns.h"
#include "shared/wire/list_rows.h"

struct PropertyPage {
  int32_t total = 0;
  std::vector<PropertyRow> rows;
};

// A reply row in grid column order.
PropertyRow propertyRowOf(const PropertyListRow& row);
PropertyPage propertyPageOf(const ListPage<PropertyListRow>& page);
