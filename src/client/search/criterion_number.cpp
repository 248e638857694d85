#include "client/search/criterion_number.h"

#include <charconv>
#include <cmath>

#include "shared/format/number_parsing.h"

namespace {

// 2^63: a value below it in magnitude is written as a whole number that fits
// the server's signed 64-bit literals, or with a point or an exponent.
constexpr double beyondServerWholeNumbers = 9223372036854775808.0;

}  // namespace

std::optional<double> criterionNumber(std::string_view text) {
  const std::optional<double> value = decimalFromText(text);
  if (!value || !std::isfinite(*value) || std::fabs(*value) >= beyondServerWholeNumbers) return std::nullopt;
  return value;
}

std::string conditionNumberText(double value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, end);
}
