#include "client/deals/deal_amounts.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "shared/format/number_format.h"
#include "shared/format/number_parsing.h"
#include "shared/format/number_text.h"

std::string dealAmountText(double amount) { return formatAmount(amount, true, -1); }

std::optional<std::string> dealUnitPrice(std::string_view amountText, double unit, std::string_view areaText) {
  const std::optional<double> amount = decimalFromText(amountText);
  if (!amount) return std::nullopt;
  const std::optional<double> area = decimalFromText(areaText);
  if (!area || *area < 1) return "NA";
  // Rounded as the lists round it, then read back as a whole number; 64 bits
  // hold any price the float field can carry.
  const std::optional<double> whole = parseNumberText(formatNumber(*amount * unit / *area, 0));
  if (!whole || !std::isfinite(*whole)) return dealAmountText(std::numeric_limits<double>::quiet_NaN());
  if (std::fabs(*whole) < 9.0e18) return dealAmountText(static_cast<double>(static_cast<int64_t>(*whole)));
  return dealAmountText(*whole);
}
