/*
 * Copies each reply row's fields into grid column order, and carries the page's total as the
 * server gave it.
 */
#include "client/search/property_grid_rows.h"

// The brace order must match propertyColumns: oid first, park last.
PropertyRow propertyRowOf(const PropertyListRow& r) {
  return {r.oid,  r.category, r.key,       r.district, r.building, r.type,   r.detail, r.floor,
          r.unit, r.area,     r.price,     r.unitPrice, r.rent,    r.garden, r.pool,   r.park};
}

PropertyPage propertyPageOf(const ListPage<PropertyListRow>& page) {
  PropertyPage shown;
  shown.total = page.total;
  shown.rows.reserve(page.rows.size());
  for (const PropertyListRow& row : page.rows) shown.rows.push_back(propertyRowOf(row));
  return shown;
}
