#pragma once
// Rules of Property. Insert and update refuse a property without a gross
// area and keep the two stored averages in step with the price; insert also
// refuses a second property for the same flat (building, floor, unit). The
// delete rule removes everything that hangs off the property, so the handler
// can then remove the property itself. See rules.h for how handlers call them.
#include "db/reference.h"
#include "shared/records/property.h"

bool checkInsertProperty(Property& record);
// The two averages from the price: what every rule above and every other
// change of the price (a sale resets it) stores with it.
void fillAverages(Property& record);
// No check against other flats here: a property may be moved onto the
// building, floor and unit of another one.
bool checkUpdateProperty(Property& record);
// Removes the property's contacts and events, and every sale deal and rent
// deal naming `row` with their own contacts and events. References that name
// no row are skipped: a property can always be deleted. Always true.
bool checkDeleteProperty(const Property& stored, dbReference<Property> row);
