#pragma once
// The rows of the property lists: the search ("Property") and the properties
// changed in a date range ("PropertyE"). Both show the same sixteen values;
// they differ in the area shown and the unit price.
#include "server/handlers/list/referred_rows.h"
#include "shared/protocol/connection.h"

// A "Property" row: the gross or the net area, and the unit price by it.
void writePropertyRow(WWWconnection& con, oid_t oid, const Property& property, bool grossArea,
                      ReferredRows& referred);
// A "PropertyE" row: always the gross area and the plain unit price by it.
void writeChangedPropertyRow(WWWconnection& con, oid_t oid, const Property& property, ReferredRows& referred);
