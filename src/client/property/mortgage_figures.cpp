#include "client/property/mortgage_figures.h"

#include <charconv>
#include <cmath>

#include "client/property/entry_numbers.h"
#include "client/property/property_amounts.h"
#include "shared/format/number_text.h"

namespace {

constexpr double loanRatio = 0.7;
// Beyond this many dollars a whole number no longer prints as plain digits.
constexpr double largestTotal = 1e15;

// The shortest general form of up to 15 significant digits, "." as point.
std::string generalText(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return std::string(text, written.ptr);
}

}  // namespace

std::optional<MortgageFigures> mortgageFigures(std::string_view priceText) {
  const std::optional<double> price = decimalFromText(priceText);
  if (!price) return std::nullopt;
  const double total = std::round(*price * priceUnit);
  if (!(std::fabs(total) < largestTotal)) return std::nullopt;
  return MortgageFigures{wholeNumberText(total), generalText(total * loanRatio)};
}
