#include "server/database/settings_check.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace {
constexpr int32_t highestPort = 65535;

std::string_view trimmed(std::string_view text) {
  const std::string_view blanks = " \t";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<int32_t> inRange(std::optional<int32_t> value, int32_t lowest, int32_t highest) {
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}
}  // namespace

std::optional<int32_t> parseWholeNumber(std::string_view text) {
  text = trimmed(text);
  // from_chars takes a minus sign but not a plus sign.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

SettingsProblem applyTypedSettings(const TypedSettings& typed, ServerSetup& setup) {
  auto port = inRange(parseWholeNumber(typed.port), 1, highestPort);
  if (!port) return SettingsProblem::port;
  auto pageSize = inRange(parseWholeNumber(typed.pageSize), 1, INT32_MAX);
  if (!pageSize) return SettingsProblem::pageSize;
  auto clients = inRange(parseWholeNumber(typed.clients), 1, mostServedClients);
  if (!clients) return SettingsProblem::clients;
  setup.port = *port;
  setup.maxCount = *pageSize;
  setup.maxClient = *clients;
  return SettingsProblem::none;
}
