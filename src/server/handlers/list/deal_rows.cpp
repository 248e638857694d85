/*
 * Writes the deal rows of the paged sale and rent lists and of one property's deals. A paged row
 * follows the deal to its property and then to that property's building through ReferredRows. The
 * two paged overloads differ only in the factor passed for the unit price: salePriceFactor for
 * History, rentFactor for Rent.
 */
#include "server/handlers/list/deal_rows.h"

#include "server/handlers/list/list_texts.h"
#include "server/handlers/list/unit_price.h"
#include "shared/wire/list_rows.h"

namespace {

template <class Deal>
void writePagedRow(WWWconnection& con, oid_t oid, const Deal& deal, double factor, ReferredRows& referred) {
  // The property and then its building are looked up through referred, which also supplies the
  // type and district names written below.
  const Property& property = referred.row(deal.property);
  const Building& building = referred.row(property.building);
  // The unit price is derived from the deal's price, the overload's factor and the gross area
  // property.area, never from realArea.
  writeListRow(con, DealListRow{.oid = decimalText(oid),
                                .transDate = deal.transDate.stamp,
                                .type = referred.name(property.type),
                                .district = referred.name(building.district),
                                .building = building.name,
                                .floor = property.floor,
                                .unit = property.unit,
                                .area = listAmount(property.area),
                                .realArea = listAmount(property.realArea),
                                .price = listAmount(deal.price),
                                .unitPrice = dealUnitPrice(deal.price, factor, property.area),
                                .garden = listAmount(property.garden),
                                .pool = listAmount(property.pool)});
}

template <class Deal>
void writeOwnRow(WWWconnection& con, oid_t oid, const Deal& deal) {
  // A row of one property's deals needs no lookups: seller, buyer and agent are written as the
  // deal stores them, and the price is formatted with listAmount like the paged rows.
  writeListRow(con, PropertyDealRow{.oid = decimalText(oid),
                                    .transDate = deal.transDate.stamp,
                                    .sell = deal.sell,
                                    .buy = deal.buy,
                                    .price = listAmount(deal.price),
                                    .agent = deal.agent});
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
