/*
 * Carries the rules of the five lookup tables through three shared helpers. Each helper first
 * checks for the write transaction, passing the public rule's name. Insert and update then use the
 * named-row pattern, and delete asks whether a referring table still names the row.
 */
#include "shared/rules/lookup_rules.h"

#include "shared/records/building.h"
#include "shared/records/property.h"
#include "shared/rules/named_rows.h"
#include "shared/rules/row_queries.h"
#include "shared/rules/write_transaction.h"

namespace {

// The five tables differ only in who refers to them: a property through one
// of its fields, or, for a district, a building whether or not that building
// has any property.
template <class T>
bool insertLookup(T& record, const char* rule) {
  // Raises before any read when no write transaction is open, and the given rule name appears in
  // the exception text.
  requireWriteTransaction(rule);
  // May store a generated id into record, which is why insert takes a non-const reference.
  return checkInsertNamedRow(record);
}

template <class T>
bool updateLookup(const T& record, dbReference<T> row, const char* rule) {
  // Uniqueness is judged against row, so the oid inside the record is never consulted.
  requireWriteTransaction(rule);
  return checkUpdateNamedRow(record, row);
}

template <class Referrer, class T>
bool deleteLookup(dbReference<T> row, const char* referringField, const char* rule) {
  requireWriteTransaction(rule);
  // Deleting is allowed only when no Referrer row has referringField equal to this row's oid. For
  // example, a Type named by a single property gives false.
  return !anyRowRefersTo<Referrer>(referringField, row.getOid());
}

}  // namespace

// Each public rule passes its own name, so a LockError points at the rule the handler called.
bool checkInsertCategory(Category& r) { return insertLookup(r, "checkInsertCategory"); }
bool checkInsertType(Type& r) { return insertLookup(r, "checkInsertType"); }
bool checkInsertDirection(Direction& r) { return insertLookup(r, "checkInsertDirection"); }
bool checkInsertDetail(Detail& r) { return insertLookup(r, "checkInsertDetail"); }
bool checkInsertDistrict(District& r) { return insertLookup(r, "checkInsertDistrict"); }

bool checkUpdateCategory(const Category& r, dbReference<Category> row) {
  return updateLookup(r, row, "checkUpdateCategory");
}
bool checkUpdateType(const Type& r, dbReference<Type> row) { return updateLookup(r, row, "checkUpdateType"); }
bool checkUpdateDirection(const Direction& r, dbReference<Direction> row) {
  return updateLookup(r, row, "checkUpdateDirection");
}
bool checkUpdateDetail(const Detail& r, dbReference<Detail> row) { return updateLookup(r, row, "checkUpdateDetail"); }
bool checkUpdateDistrict(const District& r, dbReference<District> row) {
  return updateLookup(r, row, "checkUpdateDistrict");
}

// Category, Type, Direction and Detail are each guarded by the Property field of the same
// lowercase name.
bool checkDeleteCategory(dbReference<Category> row) {
  return deleteLookup<Property>(row, "category", "checkDeleteCategory");
}
bool checkDeleteType(dbReference<Type> row) { return deleteLookup<Property>(row, "type", "checkDeleteType"); }
bool checkDeleteDirection(dbReference<Direction> row) {
  return deleteLookup<Property>(row, "direction", "checkDeleteDirection");
}
bool checkDeleteDetail(dbReference<Detail> row) { return deleteLookup<Property>(row, "detail", "checkDeleteDetail"); }
// A district is guarded by buildings rather than properties, so a district whose buildings hold no
// property still can't be removed.
bool checkDeleteDistrict(dbReference<District> row) {
  return deleteLookup<Building>(row, "district", "checkDeleteDistrict");
}
