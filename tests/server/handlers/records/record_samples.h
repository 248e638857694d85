#pragma once
// Small sample records for the record command tests.
#include <string>

#include "platform/big5.h"
#include "shared/records/permissions.h"
#include "shared/records/records.h"

namespace records_test {

inline Contact sampleContact(const char* name, const char* tel) { return Contact{.name = big5(name), .tel = tel}; }

inline Event sampleEvent(int32_t stamp, oid_t employee, const char* text) {
  Event e;
  e.transDate = dbDateTime(stamp);
  e.employee = dbReference<Employee>(employee);
  e.description = big5(text);
  return e;
}

inline Property sampleProperty(const char* floor, uint8_t version = 7) {
  Property p;
  p.floor = floor;
  // A whole string: GCC 12 at -O3 takes a one-letter literal assigned into a
  // string for an overlapping copy (-Wrestrict).
  p.unit = std::string("A");
  p.area = 500;
  p.price = 250;
  p.version = version;
  p.lastUpdate = dbDateTime(1000);
  return p;
}

template <class L>
L sampleLookup(const char* name, uint8_t version = 0) {
  L row;
  row.name = name;
  row.version = version;
  return row;
}

}  // namespace records_test
