#include "server/handlers/list/building_rows.h"

#include "server/handlers/list/list_texts.h"

void writeBuildingRow(WWWconnection& con, oid_t oid, const Building& building, ReferredRows& referred) {
  con.writeString(decimalText(oid));
  con.writeString(referred.name(building.district));
  con.writeString(building.id);
  con.writeString(building.name);
  con.writeString(building.address);
  con.writeString(building.developer);
  con.writeString(decimalText(building.year));
  con.writeString(building.remark);
}
