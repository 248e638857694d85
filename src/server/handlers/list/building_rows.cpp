/*
 * Turns one building record into a list row ready to show: the oid and year become decimal text,
 * the district reference is replaced by its name through ReferredRows, and the other texts are
 * copied as stored.
 */
#include "server/handlers/list/building_rows.h"

#include "server/handlers/list/list_texts.h"
#include "shared/wire/list_rows.h"

void writeBuildingRow(WWWconnection& con, oid_t oid, const Building& building, ReferredRows& referred) {
  writeListRow(con, BuildingListRow{.oid = decimalText(oid),
                                    .district = referred.name(building.district),
                                    .id = building.id,
                                    .name = building.name,
                                    .address = building.address,
                                    .developer = building.developer,
                                    .year = decimalText(building.year),
                                    .remark = building.remark});
}
