#include "shared/rules/generated_id.h"

#include <charconv>
#include <cstdint>
#include <limits>

std::string idFollowing(std::string_view last) {
  int32_t value = 0;
  const char* end = last.data() + last.size();
  auto [stop, error] = std::from_chars(last.data(), end, value);
  if (error != std::errc() || stop != end) return {};
  if (value == std::numeric_limits<int32_t>::max()) return {};
  return std::to_string(value + 1);
}
