/*
 * Writes property-list rows: both public functions pick an area and a unit-price text and pass
 * them to one shared writer, which fills the sixteen values with lookup names from ReferredRows.
 */
#include "server/handlers/list/property_rows.h"

#include "server/handlers/list/list_texts.h"
#include "server/handlers/list/unit_price.h"
#include "shared/wire/list_rows.h"

namespace {

void writeRow(WWWconnection& con, oid_t oid, const Property& p, int area, const std::string& unitPrice,
              ReferredRows& referred) {
  // The district is read through the building's row, which is fetched once per request like the
  // other lookups.
  const Building& building = referred.row(p.building);
  writeListRow(con, PropertyListRow{.oid = decimalText(oid),
                                    .category = referred.name(p.category),
                                    .key = p.key,
                                    .district = referred.name(building.district),
                                    .building = building.name,
                                    .type = referred.name(p.type),
                                    .detail = referred.name(p.detail),
                                    .floor = p.floor,
                                    .unit = p.unit,
                                    .area = listAmount(area),
                                    .price = listAmount(p.price),
                                    .unitPrice = unitPrice,
                                    .rent = listAmount(p.rent),
                                    .garden = listAmount(p.garden),
                                    .pool = listAmount(p.pool),
                                    .park = p.park});
}

}  // namespace

void writePropertyRow(WWWconnection& con, oid_t oid, const Property& p, bool grossArea, ReferredRows& referred) {
  // The shown area and the unit price's divisor come from the same choice, so the two columns
  // agree.
  writeRow(con, oid, p, grossArea ? p.area : p.realArea, propertyUnitPrice(p.price, grossArea, p.area, p.realArea),
           referred);
}

void writeChangedPropertyRow(WWWconnection& con, oid_t oid, const Property& p, ReferredRows& referred) {
  // Changed-property rows skip propertyUnitPrice: there is no 太大 cap and no "0" for a small area,
  // only unitPriceText on the gross area.
  writeRow(con, oid, p, p.area, unitPriceText(p.price, salePriceFactor, p.area), referred);
}
