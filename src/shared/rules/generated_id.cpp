/*
 * Parses and tests the texts used as generated ids.
 */
#include "shared/rules/generated_id.h"

#include <charconv>
#include <cstdint>
#include <limits>

std::string idFollowing(std::string_view last) {
  int32_t value = 0;
  const char* end = last.data() + last.size();
  auto [stop, error] = std::from_chars(last.data(), end, value);
  // Trailing text or a value beyond 32 bits gives empty, e.g. "12a" or "3000000000".
  if (error != std::errc() || stop != end) return {};
  // "2147483647" plus 1 would overflow, so it gives empty too.
  if (value == std::numeric_limits<int32_t>::max()) return {};
  return std::to_string(value + 1);
}

bool isCountingNumber(std::string_view id) {
  // Rejects "" and "007"; "0" alone passes.
  if (id.empty() || (id.front() == '0' && id.size() > 1)) return false;
  for (char c : id)
    if (c < '0' || c > '9') return false;
  int32_t value = 0;
  return std::from_chars(id.data(), id.data() + id.size(), value).ec == std::errc();
}
