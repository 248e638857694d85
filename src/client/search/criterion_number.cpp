#include "client/search/criterion_number.h"

#include <charconv>

#include "shared/format/number_text.h"

std::optional<double> criterionNumber(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return parseNumberText(digits);
}

std::string conditionNumberText(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, end);
}
