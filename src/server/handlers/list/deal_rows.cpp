#include "server/handlers/list/deal_rows.h"

#include "server/handlers/list/list_texts.h"
#include "server/handlers/list/unit_price.h"

namespace {

template <class Deal>
void writePagedRow(WWWconnection& con, oid_t oid, const Deal& deal, double factor, ReferredRows& referred) {
  const Property& property = referred.row(deal.property);
  const Building& building = referred.row(property.building);
  con.writeString(decimalText(oid));
  con.writeInt32(deal.transDate.stamp);
  con.writeString(referred.name(property.type));
  con.writeString(referred.name(building.district));
  con.writeString(building.name);
  con.writeString(property.floor);
  con.writeString(property.unit);
  con.writeString(listAmount(property.area));
  con.writeString(listAmount(property.realArea));
  con.writeString(listAmount(deal.price));
  con.writeString(dealUnitPrice(deal.price, factor, property.area));
  con.writeString(listAmount(property.garden));
  con.writeString(listAmount(property.pool));
}

template <class Deal>
void writeOwnRow(WWWconnection& con, oid_t oid, const Deal& deal) {
  con.writeString(decimalText(oid));
  con.writeInt32(deal.transDate.stamp);
  con.writeString(deal.sell);
  con.writeString(deal.buy);
  con.writeString(listAmount(deal.price));
  con.writeString(deal.agent);
}

}  // namespace

void writeDealRow(WWWconnection& con, oid_t oid, const History& deal, ReferredRows& referred) {
  writePagedRow(con, oid, deal, salePriceFactor, referred);
}

void writeDealRow(WWWconnection& con, oid_t oid, const Rent& deal, ReferredRows& referred) {
  writePagedRow(con, oid, deal, rentFactor, referred);
}

void writePropertyDealRow(WWWconnection& con, oid_t oid, const History& deal) { writeOwnRow(con, oid, deal); }

void writePropertyDealRow(WWWconnection& con, oid_t oid, const Rent& deal) { writeOwnRow(con, oid, deal); }
