#pragma once
// The filters of the building list and the condition text of its list
// request. What the user typed never changes the condition's shape: quotes
// are written twice, and "%" and "_" (which the condition language reads as
// wildcards and cannot escape) are refused rather than matched loosely.
#include <cstdint>
#include <optional>
#include <string>

// Texts are Big5 bytes as typed; they are trimmed here. district is the
// chosen district's oid, 0 for "所有".
struct BuildingFilter {
  int32_t district = 0;
  std::string name, id, address;
};

enum class BuildingFilterField { name, id, address };

struct BuildingCondition {
  std::string text;  // empty when no filter applies
  // The first filter text holding a wildcard; the text is then empty.
  std::optional<BuildingFilterField> refused;
};

// With an id given, the address is not used.
BuildingCondition buildBuildingCondition(const BuildingFilter& filter);

// True when the Big5 text holds "%" or "_" as a character of its own (a
// Big5 trail byte 0x5F is part of its character, not an underscore).
bool holdsLikeWildcard(const std::string& big5);
