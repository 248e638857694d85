#pragma once
// The filters of the building list and the condition text of its list
// request. The texts go in as typed, as in the property and deal searches:
// "%" and "_" match as the condition language's wildcards, and a quote is
// written twice so that no text changes the condition's shape.
#include <cstdint>
#include <string>

// Texts are Big5 bytes as typed; they are trimmed here. district is the
// chosen district's oid, 0 for "所有".
struct BuildingFilter {
  int32_t district = 0;
  std::string name, id, address;
};

// Empty when no filter applies. With an id given, the address is not used.
std::string buildBuildingCondition(const BuildingFilter& filter);
