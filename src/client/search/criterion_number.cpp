#include "client/search/criterion_number.h"

#include <charconv>
#include <cmath>

#include "shared/format/number_parsing.h"

std::optional<double> criterionNumber(std::string_view text) {
  try {
    const double value = stripCommasToFloat(text);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

std::string conditionNumberText(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, end);
}
