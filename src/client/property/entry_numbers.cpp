#include "client/property/entry_numbers.h"

#include <limits>
#include <string>

#include "shared/format/number_text.h"

namespace {

std::string withoutCommas(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != ',') kept += c;
  return kept;
}

}  // namespace

std::optional<int32_t> wholeFromText(std::string_view text) {
  if (text.empty()) return 0;
  const std::string digits = withoutCommas(text);
  std::size_t i = 0;
  while (i < digits.size() && digits[i] == ' ') ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  if (i == digits.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < digits.size(); ++i) {
    const char c = digits[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<double> decimalFromText(std::string_view text) {
  if (text.empty()) return 0.0;
  return parseNumberText(withoutCommas(text));
}
