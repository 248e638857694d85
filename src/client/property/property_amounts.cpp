/*
 * Turns stored amounts into box texts and works out per-foot averages from box texts, through the
 * shared number formatting.
 */
#include "client/property/property_amounts.h"

#include "client/property/entry_numbers.h"
#include "client/property/property_save_check.h"
#include "shared/format/number_format.h"
#include "shared/format/number_text.h"

std::string shownAmount(double value) { return formatAmount(value, true, -1); }

// Above maxPrice the box shows "100000", so it never shows a value the save check refuses.
std::string shownPrice(double price) { return price > maxPrice ? "100000" : shownAmount(price); }

std::optional<std::string> averageText(std::string_view amountText, double unit, std::string_view areaText) {
  const std::optional<int32_t> area = wholeFromText(areaText);
  const std::optional<double> amount = decimalFromText(amountText);
  if (!area || !amount) return std::nullopt;
  if (*area <= 0) return "0";
  // The average is rounded by formatting it with no decimals and reading that back: price "450" ×
  // 10000 over area "1200" gives 3750, shown as "3,750"; an unreadable result shows as 0.
  const std::optional<double> whole = parseNumberText(formatNumber(*amount * unit / *area, 0));
  return shownAmount(whole.value_or(0.0));
}
