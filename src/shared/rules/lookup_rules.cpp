#include "shared/rules/lookup_rules.h"

#include "shared/records/building.h"
#include "shared/records/property.h"
#include "shared/rules/named_rows.h"
#include "shared/rules/row_queries.h"
#include "shared/rules/write_transaction.h"

bool checkInsertCategory(Category& record) {
  requireWriteTransaction("checkInsertCategory");
  return checkInsertNamedRow(record);
}
bool checkUpdateCategory(const Category& record, dbReference<Category> row) {
  requireWriteTransaction("checkUpdateCategory");
  return checkUpdateNamedRow(record, row);
}
bool checkDeleteCategory(dbReference<Category> row) {
  requireWriteTransaction("checkDeleteCategory");
  return !anyRowRefersTo<Property>("category", row.getOid());
}

bool checkInsertType(Type& record) {
  requireWriteTransaction("checkInsertType");
  return checkInsertNamedRow(record);
}
bool checkUpdateType(const Type& record, dbReference<Type> row) {
  requireWriteTransaction("checkUpdateType");
  return checkUpdateNamedRow(record, row);
}
bool checkDeleteType(dbReference<Type> row) {
  requireWriteTransaction("checkDeleteType");
  return !anyRowRefersTo<Property>("type", row.getOid());
}

bool checkInsertDirection(Direction& record) {
  requireWriteTransaction("checkInsertDirection");
  return checkInsertNamedRow(record);
}
bool checkUpdateDirection(const Direction& record, dbReference<Direction> row) {
  requireWriteTransaction("checkUpdateDirection");
  return checkUpdateNamedRow(record, row);
}
bool checkDeleteDirection(dbReference<Direction> row) {
  requireWriteTransaction("checkDeleteDirection");
  return !anyRowRefersTo<Property>("direction", row.getOid());
}

bool checkInsertDetail(Detail& record) {
  requireWriteTransaction("checkInsertDetail");
  return checkInsertNamedRow(record);
}
bool checkUpdateDetail(const Detail& record, dbReference<Detail> row) {
  requireWriteTransaction("checkUpdateDetail");
  return checkUpdateNamedRow(record, row);
}
bool checkDeleteDetail(dbReference<Detail> row) {
  requireWriteTransaction("checkDeleteDetail");
  return !anyRowRefersTo<Property>("detail", row.getOid());
}

bool checkInsertDistrict(District& record) {
  requireWriteTransaction("checkInsertDistrict");
  return checkInsertNamedRow(record);
}
bool checkUpdateDistrict(const District& record, dbReference<District> row) {
  requireWriteTransaction("checkUpdateDistrict");
  return checkUpdateNamedRow(record, row);
}
// A district is in use when a building names it, whether or not that
// building has any property.
bool checkDeleteDistrict(dbReference<District> row) {
  requireWriteTransaction("checkDeleteDistrict");
  return !anyRowRefersTo<Building>("district", row.getOid());
}
