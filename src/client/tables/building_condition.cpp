/*
 * Joins the building list's filters into one condition text; each part after the first is preceded
 * by " and ".
 */
#include "client/tables/building_condition.h"

#include "shared/format/blank_trim.h"
#include "shared/format/condition_quotes.h"

std::string buildBuildingCondition(const BuildingFilter& filter) {
  std::string text;
  auto add = [&text](const std::string& part) { text += text.empty() ? part : " and " + part; };
  // District 5 and name abc give "district=5 and name like '%abc%'"; with no filter the text stays
  // empty.
  if (filter.district > 0) add("district=" + std::to_string(filter.district));

  struct Like { const char* field; std::string typed; };
  // With an id given, the address is not used.
  const bool byId = !trimBlanks(filter.id, Blanks::whitespace).empty();
  const Like likes[] = {{"name", filter.name}, {"id", filter.id}, {"address", byId ? std::string() : filter.address}};
  for (const Like& like : likes) {
    const std::string typed(trimBlanks(like.typed, Blanks::whitespace));
    if (!typed.empty()) add(std::string(like.field) + " like '%" + quotedConditionText(typed) + "%'");
  }
  return text;
}
