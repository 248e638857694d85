/*
 * Checks a Building before it is inserted, changed or removed, each check first requiring the
 * caller's write transaction. Insert and update need an existing district and a name unused by
 * other buildings; delete is refused while any property names the building.
 */
#include "shared/rules/building_rules.h"

#include "db/cursor.h"
#include "shared/records/lookup.h"
#include "shared/records/property.h"
#include "shared/rules/named_rows.h"
#include "shared/rules/row_queries.h"
#include "shared/rules/write_transaction.h"

namespace {
// False for a null district and for one that names a removed row.
bool districtExists(dbReference<District> district) {
  dbCursor<District> districts;
  return districts.at(district) != nullptr;
}
}  // namespace

bool checkInsertBuilding(Building& record) {
  requireWriteTransaction("checkInsertBuilding");
  // The district is tested first, so a missing district refuses the row before the name query runs
  // or an id is generated.
  return districtExists(record.district) && checkInsertNamedRow(record);
}

bool checkUpdateBuilding(const Building& record, dbReference<Building> row) {
  requireWriteTransaction("checkUpdateBuilding");
  return districtExists(record.district) && checkUpdateNamedRow(record, row);
}

bool checkDeleteBuilding(dbReference<Building> row) {
  requireWriteTransaction("checkDeleteBuilding");
  return !anyRowRefersTo<Property>("building", row.getOid());
}
