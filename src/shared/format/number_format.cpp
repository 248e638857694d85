/*
 * Formats doubles and number texts for display with "." and "," whatever the locale. formatNumber
 * resolves the decimal count, falling back on the defaultDecimals global for -1. It then rounds 0
 * to 2 decimals or cuts 3, 4 and 6, with wholeNumberText writing the whole part. formatAmount,
 * formatAmount2 and formatSigned build on it, and every negative value is formatted as its
 * magnitude behind a "-".
 */
#include "shared/format/number_format.h"

#include "shared/format/number_text.h"

#include <cmath>

#include "shared/format/blank_trim.h"
#include "shared/format/concat.h"

std::int32_t defaultDecimals = -1;

namespace {

constexpr double amountLimit = 1e14;

std::int32_t effectiveDecimals(std::int32_t decimals) {
  // With defaultDecimals 3, asking for -1 gives 3; with it still -1, it gives 2.
  if (decimals != -1) return decimals;
  return defaultDecimals == -1 ? 2 : defaultDecimals;
}

std::string zeroPadded(long long number, int width) {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

// Counts 0 to 2 round half up on the thousandths of the fraction.
std::string roundedToDecimals(double whole, double fraction, int decimals) {
  // The 0.0001 nudge lifts a fraction stored just below its decimal, such as 0.345 held as
  // 0.34499..., to 345 thousandths.
  const long long thousandths = static_cast<long long>(std::trunc((fraction + 0.0001) * 1000));
  const std::string w = wholeNumberText(whole);
  const std::string next = wholeNumberText(whole + 1);
  // With 345 thousandths, 0 decimals gives 845, below 1000, so the whole part alone; 1 decimal
  // gives r 395 and ".3"; 2 decimals gives r 350 and ".35".
  if (decimals == 0) return thousandths + 500 < 1000 ? w : next;
  if (decimals == 1) {
    const long long r = thousandths + 50;
    if (r < 100) return w + ".0";
    if (r < 1000) return w + "." + std::to_string(r / 100);
    return next + ".0";
  }
  const long long r = thousandths + 5;
  if (r < 10) return w + ".00";
  if (r < 100) return w + ".0" + std::to_string(r / 10);
  if (r < 1000) return w + "." + std::to_string(r / 10);
  // A carry moves to the next whole: 2.999 gives r 1004 and "3.00".
  return next + ".00";
}

// Counts 3, 4 and 6 cut after adding a tenth of the last shown unit, so a
// value stored just below its decimal text still shows that text.
std::string cutToDecimals(double whole, double fraction, int decimals) {
  const double tenthOfUnit = decimals == 3 ? 0.0001 : decimals == 4 ? 0.00001 : 0.0000001;
  const double scale = std::pow(10.0, decimals);
  const long long cut = static_cast<long long>(std::trunc((fraction + tenthOfUnit) * scale));
  // A cut of zero shows no decimals at all: 5.0004 at 3 decimals gives "5".
  if (cut < 1) return wholeNumberText(whole);
  // 1.999999 at 3 decimals cuts to 1000, a full unit, and gives "2".
  if (cut >= static_cast<long long>(scale)) return wholeNumberText(whole + 1);
  return wholeNumberText(whole) + "." + zeroPadded(cut, decimals);
}

}  // namespace

std::string formatNumber(double value, std::int32_t decimals) {
  // Tested before the sign, so a tiny negative gives "0", never "-0".
  if (value > -0.000001 && value < 0.000001) return "0";
  if (!std::isfinite(value)) return std::string(notANumberText);
  if (value < 0) return concat({"-", formatNumber(-value, decimals)});
  const std::int32_t count = effectiveDecimals(decimals);
  const double whole = std::floor(value);
  const double fraction = value - whole;
  switch (count) {
  case 0: case 1: case 2: return roundedToDecimals(whole, fraction, count);
  case 3: case 4: case 6: return cutToDecimals(whole, fraction, count);
  default: return "0";
  }
}

std::string formatAmount2(double value) {
  if (value > -0.0001 && value < 0.0001) return "0";
  if (!std::isfinite(value)) return "NAN";
  if (value < 0) return concat({"-", formatAmount2(-value)});
  const double whole = std::floor(value);
  // 12.345 gives r 350 and "12.35"; 12.0004 gives r 5 and "12"; 12.997 gives r 1002 and "13".
  const long long r =
    static_cast<long long>(std::trunc((value - whole + 0.0001) * 1000)) + 5;
  const std::string w = wholeNumberText(whole);
  if (r < 10) return w;
  if (r < 100) return w + ".0" + std::to_string(r / 10);
  if (r < 1000) return w + "." + std::to_string(r / 10);
  return wholeNumberText(whole + 1);
}

std::string formatAmount(double value, bool listForm, std::int32_t decimals) {
  if (value > -0.0001 && value < 0.0001) return "0";
  if (std::isnan(value) || value > amountLimit || value < -amountLimit) return "NAN";
  if (value < 0) return concat({"-", formatAmount(-value, listForm, decimals)});
  // formatSigned reads the text again, reformats it at the default count and adds separators:
  // 1234567.891 gives "1,234,567.89" with 2 default decimals.
  if (!listForm) return formatSigned(formatNumber(value, decimals));
  const std::string s = formatAmount2(value);
  return s.find('.') != std::string::npos ? formatSigned(s) : insertThousands(s);
}

std::string formatSigned(std::string_view text) {
  // Blanks would otherwise put a "-" into the digits that get separators.
  text = trimStart(text, Blanks::spaces);
  // Commas are dropped only for this check, so an already separated "1,234.5" passes.
  if (!parseNumberText(withoutCommas(text))) return std::string(notANumberText);
  // With 2 default decimals, " -1234.5" becomes "-" + formatSigned("1234.5"), which gives
  // "1,234.50".
  if (text.size() > 1 && text.front() == '-') return concat({"-", formatSigned(text.substr(1))});
  const std::string t = reformatNumber(text);
  const std::size_t point = t.find('.');
  if (point == std::string::npos) return insertThousands(t);
  return insertThousands(std::string_view(t).substr(0, point)) + t.substr(point);
}

std::string reformatNumber(std::string_view text) {
  const std::optional<double> value = parseNumberText(withoutCommas(text));
  if (!value) return std::string(notANumberText);
  return formatNumber(*value, -1);
}

std::string insertThousands(std::string_view digits) {
  // "1234567" becomes insertThousands("1234") + ",567", that is "1,234,567".
  if (digits.size() < 4) return std::string(digits);
  return insertThousands(digits.substr(0, digits.size() - 3)) + "," +
       std::string(digits.substr(digits.size() - 3));
}
