#pragma once
// The operator's server settings as typed, checked before anything is stored.
#include <cstdint>
#include <optional>
#include <string_view>

#include "shared/records/server_setup.h"

// A whole number: optional blanks around, an optional sign, decimal digits,
// within the range of a 4-byte integer. Nothing for any other text.
std::optional<int32_t> parseWholeNumber(std::string_view text);

// Each client is served by a thread of its own, all started with the server.
inline constexpr int32_t mostServedClients = 256;

// The first setting a text fails, in the order the dialog shows them.
enum class SettingsProblem { none, port, pageSize, clients };

struct TypedSettings {
  std::string_view port;       // 1 to 65535
  std::string_view pageSize;   // at least 1
  std::string_view clients;    // 1 to 256
};

// Checks the texts and, when all are good, writes their numbers into setup.
// On a problem setup is left as it was.
SettingsProblem applyTypedSettings(const TypedSettings& typed, ServerSetup& setup);
