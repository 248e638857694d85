#include "client/property/entry_numbers.h"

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
