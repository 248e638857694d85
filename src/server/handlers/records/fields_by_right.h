#pragma once
// Fields that only some right lets an employee change. A change sent without
// that right keeps the stored values of those fields, as the windows that
// send it show them read-only; the rest of the change is stored.
//
//   property:   floor, unit, areas, terrace and roof   bit 2
//               owner name, address, company, contact  bit 11
//               mandate (book)                         bit 14
//   sale deal:  date, price, remark, liability         bit 9
//               seller, buyer, agency                  bit 9 or 12
//               mandate                                bits 9 and 14
//   rent deal:  dates, rent, remark, info, contact, tel bit 10
//               landlord, tenant, agency               bit 10 or 13
//               mandate                                bits 10 and 14
// (A deal's parties: the deal lists open them with the owner bit, the
// property editor's deal tabs with the change bit.)
#include <cstdint>

#include "shared/records/history.h"
#include "shared/records/property.h"
#include "shared/records/rent.h"

void keepFieldsWithoutRight(int32_t mask, Property& changed, const Property& stored);
void keepFieldsWithoutRight(int32_t mask, History& changed, const History& stored);
void keepFieldsWithoutRight(int32_t mask, Rent& changed, const Rent& stored);
