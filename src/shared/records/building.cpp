#include "shared/records/building.h"

#include "shared/records/lookup.h"

const dbTableDescriptor& Building::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<Building>()
      .field("name", &Building::name)
      .field("id", &Building::id)
      .field("oid", &Building::oid, dbOwnOid)
      .field("version", &Building::version)
      .field("district", &Building::district)
      .field("address", &Building::address)
      .field("year", &Building::year)
      .field("developer", &Building::developer)
      .field("remark", &Building::remark)
      // A new building's name must be free and its generated id follows the
      // largest number: both found through an index, whatever the number of
      // buildings.
      .index({"name"})
      .index({"id"})
      .numberOrderIndex("id")
      .table();
  return table;
}
