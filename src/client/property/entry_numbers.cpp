#include "client/property/entry_numbers.h"

#include <cmath>
#include <limits>

#include "shared/format/number_parsing.h"

// The editor's boxes follow the client's one set of reading rules; a text
// those rules refuse is simply no number here.

std::optional<int32_t> wholeFromText(std::string_view text) {
  try {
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

std::optional<float> floatFromText(std::string_view text) {
  const std::optional<double> value = decimalFromText(text);
  if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}
