/*
 * Converts between doubles and number texts through charconv, so the process locale never applies.
 * Parsing first checks a text's shape with the digit scanners, because from_chars alone would take
 * "inf" and "nan"; only then does it read the value. parseShownNumber adds the stricter grouped
 * shape the formatters produce, then drops the commas and defers to parseNumberText.
 * wholeNumberText writes fixed digits below 1e15 and the shortened scientific text of
 * generalScientific from there on.
 */
#include "shared/format/number_text.h"

#include <charconv>
#include <cmath>

#include "shared/format/blank_trim.h"

namespace {

constexpr double plainDigitsLimit = 1e15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

// True when the whole text is digits with an optional point and exponent
// (sign already removed); from_chars alone would also take "inf" and "nan".
bool isPlainDecimal(std::string_view text) {
  std::size_t at = skipDigits(text, 0);
  std::size_t digits = at;
  if (at < text.size() && text[at] == '.') {
    std::size_t after = skipDigits(text, at + 1);
    digits += after - at - 1;
    at = after;
  }
  // A lone point or an empty text has no digits; "5." and ".5" each have one and pass.
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t after = skipDigits(text, at);
    // An exponent needs a digit after its optional sign: "1e" and "1e+" fail.
    if (after == at) return false;
    at = after;
  }
  return at == text.size();
}

// Whole digits without a needless leading zero, plain or grouped in threes
// by commas; `at` is moved past them.
bool skipShownWholeDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  at = skipDigits(text, at);
  const std::size_t leading = at - start;
  // A leading zero may only stand alone: "0" passes, "007" fails.
  if (leading == 0 || (leading > 1 && text[start] == '0')) return false;
  if (at == text.size() || text[at] != ',') return true;
  // At most three digits may precede the first comma, so "1234,567" fails.
  if (leading > 3) return false;
  while (at < text.size() && text[at] == ',') {
    const std::size_t group = at + 1;
    at = skipDigits(text, group);
    // Each group must be exactly three digits; "1,2" and "1,2345" fail.
    if (at - group != 3) return false;
  }
  return true;
}

// "1.50000000000000e+20" -> "1.5E20"
std::string generalScientific(double value) {
  char buffer[64];
  // 14 digits after the point make 15 significant digits, the same as the plain-digit limit.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                   std::chars_format::scientific, 14);
  std::string_view text(buffer, ec == std::errc{} ? end - buffer : 0);
  std::size_t e = text.find('e');
  if (e == std::string_view::npos) return std::string(text);
  std::string mantissa(text.substr(0, e));
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  std::string_view exponent = text.substr(e + 1);
  std::string sign;
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
    if (exponent.front() == '-') sign = "-";
    exponent.remove_prefix(1);
  }
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  return mantissa + "E" + sign + std::string(exponent);
}

}  // namespace

std::string wholeNumberText(double wholeValue) {
  if (std::fabs(wholeValue) >= plainDigitsLimit) return generalScientific(wholeValue);
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, wholeValue,
                   std::chars_format::fixed, 0);
  if (ec != std::errc{}) return "0";
  std::string text(buffer, end);
  // -0.0 prints as "-0", which is shown as "0".
  return text == "-0" ? "0" : text;
}

std::optional<double> parseNumberText(std::string_view text) {
  // Only spaces are trimmed, so a tab anywhere makes isPlainDecimal fail.
  text = trimBlanks(text, Blanks::spaces);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!isPlainDecimal(text)) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                   std::chars_format::general);
  // Beyond the range of a double, from_chars reports result_out_of_range, giving nothing.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<double> parseShownNumber(std::string_view text) {
  std::size_t at = !text.empty() && text.front() == '-' ? 1 : 0;
  if (!skipShownWholeDigits(text, at)) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    const std::size_t decimals = at + 1;
    at = skipDigits(text, decimals);
    // A point needs a digit after it, so "1." fails.
    if (at == decimals) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  std::string plain;
  for (char c : text)
    if (c != ',') plain += c;
  return parseNumberText(plain);
}

std::string withoutCommas(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text)
    if (c != ',') kept += c;
  return kept;
}
