/*
 * Keeps Property rows consistent inside the caller's write transaction. Insert and update refuse a
 * zero gross area and recompute both per-area averages from the price before the handler stores
 * the record. Insert also queries for another stored property on the same building, floor and
 * unit. Delete clears the property's contacts and events, then each sale and rent deal with that
 * deal's own contacts and events, leaving the property itself to the handler.
 */
#include "shared/rules/property_rules.h"

#include <cmath>
#include <cstdint>

#include "db/cursor.h"
#include "db/query.h"
#include "shared/records/contact.h"
#include "shared/records/event.h"
#include "shared/records/history.h"
#include "shared/records/rent.h"
#include "shared/rules/write_transaction.h"

namespace {

// Price per square foot. An area below 1 has no meaningful average; 0 is
// stored rather than an infinity or NaN that every later sort and print of
// the column would trip over.
float averageOver(float price, int16_t area) {
  // An area of 0 or -5 gives 0 before any division is tried.
  if (area < 1) return 0.0f;
  const float average = price / static_cast<float>(area);
  return std::isfinite(average) ? average : 0.0f;
}

}  // namespace

void fillAverages(Property& record) {
  record.averagePrice = averageOver(record.price, record.area);
  record.averageReal = averageOver(record.price, record.realArea);
}

namespace {

bool sameFlatStored(const Property& record) {
  dbQuery sameFlat;
  sameFlat.add("building = ").bind(static_cast<int64_t>(record.building.getOid()))
      .add(" and floor = ").bind(record.floor)
      .add(" and unit = ").bind(record.unit);
  dbCursor<Property> flats;
  return flats.selectForRule(sameFlat) > 0;
}

template <class T>
void removeRows(const dbArray<dbReference<T>>& refs) {
  dbCursor<T> rows(dbCursorForUpdate);
  for (const dbReference<T>& ref : refs)
    if (rows.at(ref) != nullptr) rows.remove();
}

void removeDependants(const History& deal) {
  removeRows(deal.contacts);
  removeRows(deal.events);
}

void removeDependants(const Rent& deal) { removeRows(deal.events); }

template <class Deal>
void removeDealsOf(dbReference<Property> property) {
  dbQuery ofProperty;
  ofProperty.add("property = ").bind(static_cast<int64_t>(property.getOid()));
  dbCursor<Deal> deals(dbCursorForUpdate);
  deals.select(ofProperty);
  // Each remove makes the next selected deal current, so the loop ends once every deal of the
  // property is gone.
  while (deals.hasCurrent()) {
    removeDependants(deals.currentRecord());
    deals.remove();  // the next selected deal becomes current
  }
}

}  // namespace

bool checkInsertProperty(Property& record) {
  requireWriteTransaction("checkInsertProperty");
  // Only an area of exactly 0 is refused; a negative area passes and stores averages of 0.
  if (record.area == 0) return false;
  fillAverages(record);
  return !sameFlatStored(record);
}

bool checkUpdateProperty(Property& record) {
  requireWriteTransaction("checkUpdateProperty");
  if (record.area == 0) return false;
  fillAverages(record);
  return true;
}

bool checkDeleteProperty(const Property& stored, dbReference<Property> row) {
  requireWriteTransaction("checkDeleteProperty");
  // Removal happens here, before the handler removes the property, and always answers true.
  removeRows(stored.contacts);
  removeRows(stored.events);
  removeDealsOf<History>(row);
  removeDealsOf<Rent>(row);
  return true;
}
