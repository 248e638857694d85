/*
 * parseWholeNumber turns typed text into a 32-bit number after trimming spaces and tabs, and
 * accepts one leading plus sign. applyTypedSettings checks the port, then the page size, then the
 * clients. It returns the first problem it finds, and writes the settings only when all three
 * pass.
 */
#include "server/database/settings_check.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

#include "shared/format/blank_trim.h"

namespace {
constexpr int32_t highestPort = 65535;

std::optional<int32_t> inRange(std::optional<int32_t> value, int32_t lowest, int32_t highest) {
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}
}  // namespace

std::optional<int32_t> parseWholeNumber(std::string_view text) {
  text = trimBlanks(text, Blanks::spacesAndTabs);
  // from_chars takes a minus sign but not a plus sign.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Input such as "+", "+-5" or "++5" is rejected; without this check "+-5" would reach
    // from_chars as "-5" and be accepted.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Trailing characters, as in "80x", are rejected, and so is a value beyond 32 bits, which
  // from_chars reports as an error.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

SettingsProblem applyTypedSettings(const TypedSettings& typed, ServerSetup& setup) {
  auto port = inRange(parseWholeNumber(typed.port), 1, highestPort);
  if (!port) return SettingsProblem::port;
  // Any positive page size is accepted.
  auto pageSize = inRange(parseWholeNumber(typed.pageSize), 1, INT32_MAX);
  if (!pageSize) return SettingsProblem::pageSize;
  auto clients = inRange(parseWholeNumber(typed.clients), 1, mostServedClients);
  if (!clients) return SettingsProblem::clients;
  // The fields are set only after all three values pass, so a bad entry leaves the settings
  // unchanged.
  setup.port = *port;
  setup.maxCount = *pageSize;
  setup.maxClient = *clients;
  return SettingsProblem::none;
}
