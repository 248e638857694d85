#pragma once
// Rules of Building: every building lies in a district that exists; names
// are unique among buildings; a building a property names can't be deleted.
// See rules.h for how handlers call them.
#include "db/reference.h"
#include "shared/records/building.h"

bool checkInsertBuilding(Building& record);
bool checkUpdateBuilding(const Building& record, dbReference<Building> row);
bool checkDeleteBuilding(dbReference<Building> row);
