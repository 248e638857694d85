/*
 * Reads a decimal by the shared rules and narrows it to a float, refusing any magnitude a float
 * cannot hold.
 */
#include "client/property/entry_numbers.h"

#include <cmath>
#include <limits>

std::optional<float> floatFromText(std::string_view text) {
  const std::optional<double> value = decimalFromText(text);
  if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*value);
}
