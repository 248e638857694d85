#pragma once
// The rows of the building list.
#include "server/handlers/list/referred_rows.h"
#include "shared/protocol/connection.h"

// oid, district name, id, name, address, developer, year, remark.
void writeBuildingRow(WWWconnection& con, oid_t oid, const Building& building, ReferredRows& referred);
