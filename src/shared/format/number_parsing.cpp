/*
 * Reads integers and decimals from edit box texts after every comma is dropped. The throwing
 * readers report the text as typed in a ConversionError, and the optional readers turn that error
 * into nothing.
 */
#include "shared/format/number_parsing.h"

#include <optional>
#include <string>

#include "shared/format/number_format.h"
#include "shared/format/number_text.h"

namespace {

[[noreturn]] void refuse(std::string_view text, const char* kind) {
  throw ConversionError("'" + std::string(text) + "' is not a valid " + kind);
}

std::optional<int32_t> wholeNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
    // Stopping just above 2^31 keeps the int64 from overflowing and still lets "-2147483648"
    // through.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t stripCommasToInt(std::string_view text) {
  // Empty is 0, but a text of spaces only, or of commas only, is refused.
  if (text.empty()) return 0;
  const std::optional<int32_t> value = wholeNumber(withoutCommas(text));
  // The message quotes the text as typed, commas included.
  if (!value) refuse(text, "integer value");
  return *value;
}

double stripCommasToFloat(std::string_view text) {
  if (text.empty()) return 0;
  const std::optional<double> value = parseNumberText(withoutCommas(text));
  if (!value) refuse(text, "floating point value");
  return *value;
}

bool nearlyEqual(double a, double b) {
  if (defaultDecimals > 2) return b - 0.0001 < a && a < b + 0.0001;
  return b - 0.0000001 < a && a < b + 0.000001;
}

std::optional<int32_t> wholeFromText(std::string_view text) {
  try {
    // An empty text still gives 0 here, not nothing.
    return stripCommasToInt(text);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

std::optional<double> decimalFromText(std::string_view text) {
  try {
    return stripCommasToFloat(text);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}
