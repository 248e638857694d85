#include "server/handlers/list/property_rows.h"

#include "server/handlers/list/list_texts.h"
#include "server/handlers/list/unit_price.h"

namespace {

void writeRow(WWWconnection& con, oid_t oid, const Property& p, int area, const std::string& unitPrice,
              ReferredRows& referred) {
  const Building& building = referred.row(p.building);
  con.writeString(decimalText(oid));
  con.writeString(referred.name(p.category));
  con.writeString(p.key);
  con.writeString(referred.name(building.district));
  con.writeString(building.name);
  con.writeString(referred.name(p.type));
  con.writeString(referred.name(p.detail));
  con.writeString(p.floor);
  con.writeString(p.unit);
  con.writeString(listAmount(area));
  con.writeString(listAmount(p.price));
  con.writeString(unitPrice);
  con.writeString(listAmount(p.rent));
  con.writeString(listAmount(p.garden));
  con.writeString(listAmount(p.pool));
  con.writeString(p.park);
}

}  // namespace

void writePropertyRow(WWWconnection& con, oid_t oid, const Property& p, bool grossArea, ReferredRows& referred) {
  writeRow(con, oid, p, grossArea ? p.area : p.realArea, propertyUnitPrice(p.price, grossArea, p.area, p.realArea),
           referred);
}

void writeChangedPropertyRow(WWWconnection& con, oid_t oid, const Property& p, ReferredRows& referred) {
  writeRow(con, oid, p, p.area, unitPriceText(p.price, salePriceFactor, p.area), referred);
}
