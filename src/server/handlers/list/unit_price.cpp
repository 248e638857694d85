/*
 * Turns price times factor over area into a rounded amount text; the property and deal variants
 * check their edge cases first.
 */
#include "server/handlers/list/unit_price.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/big5.h"
#include "server/handlers/list/list_texts.h"
#include "shared/format/number_text.h"

namespace {

bool fitsInt32(double value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::string unitPriceText(double price, double factor, double area) {
  // Rounded as the windows round it, then read back as a whole number.
  const auto whole = parseNumberText(formatNumber(price * factor / area, 0));
  // A text that does not parse back, or a value that is infinite or NaN, is shown as NaN's amount
  // text.
  if (!whole || !std::isfinite(*whole)) return listAmount(std::numeric_limits<double>::quiet_NaN());
  // Example: price 500, factor 10000 and area 1000 give 5000, which fits and is passed as an
  // integer rather than a double.
  if (fitsInt32(*whole)) return listAmount(static_cast<int32_t>(*whole));
  return listAmount(*whole);
}

std::string propertyUnitPrice(float price, bool grossArea, int area, int realArea) {
  static const std::string tooLarge = big5("太大");
  if (price > 100000) return tooLarge;
  if (grossArea) return unitPriceText(price, salePriceFactor, area);
  if (realArea < 1) return "0";
  return unitPriceText(price, salePriceFactor, realArea);
}

std::string dealUnitPrice(float price, double factor, int area) {
  if (area < 1) return "NA";
  return unitPriceText(price, factor, area);
}
