/*
 * Parses the building dialog's year of completion and refuses signs, trailing text and values
 * above INT16_MAX.
 */
#include "client/tables/building_year.h"

#include <charconv>
#include <cstdint>

#include "shared/format/blank_trim.h"

std::optional<int16_t> parseBuildingYear(std::string_view text) {
  text = trimBlanks(text, Blanks::spacesAndTabs);
  // from_chars takes a leading minus; a year never has one.
  if (text.empty() || text.front() == '-') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // 40000 fits an int but exceeds INT16_MAX, so it is refused.
  if (error != std::errc() || end != text.data() + text.size() || value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(value);
}
