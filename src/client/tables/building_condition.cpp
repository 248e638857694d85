#include "client/tables/building_condition.h"

#include "client/search/property_condition.h"
#include "platform/big5.h"

bool holdsLikeWildcard(const std::string& big5) {
  for (std::size_t i = 0; i < big5.size(); ++i) {
    const auto c = static_cast<unsigned char>(big5[i]);
    if (isBig5LeadByte(c)) {
      ++i;  // its trail byte
    } else if (c == '%' || c == '_') {
      return true;
    }
  }
  return false;
}

BuildingCondition buildBuildingCondition(const BuildingFilter& filter) {
  std::string text;
  auto add = [&text](const std::string& part) { text += text.empty() ? part : " and " + part; };
  if (filter.district > 0) add("district=" + std::to_string(filter.district));

  struct Like { const char* field; std::string typed; BuildingFilterField which; };
  // With an id given, the address is not used.
  const bool byId = !trimmedCriterion(filter.id).empty();
  const Like likes[] = {{"name", filter.name, BuildingFilterField::name},
                        {"id", filter.id, BuildingFilterField::id},
                        {"address", byId ? std::string() : filter.address, BuildingFilterField::address}};
  for (const Like& like : likes) {
    const std::string typed = trimmedCriterion(like.typed);
    if (typed.empty()) continue;
    if (holdsLikeWildcard(typed)) return {std::string(), like.which};
    add(std::string(like.field) + " like '%" + quotedLikeText(typed) + "%'");
  }
  return {text, std::nullopt};
}
