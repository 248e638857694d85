#pragma once
// The command indices and the protocol version the client sends.
#include <cstdint>

namespace clientCommand {
constexpr int32_t login = 1;
constexpr int32_t get = 5;
constexpr int32_t insert = 6;
constexpr int32_t update = 7;
constexpr int32_t remove = 8;
constexpr int32_t list = 9;
constexpr int32_t keepAlive = 10;
constexpr int32_t logout = 11;
}  // namespace clientCommand

// The version of the protocol this client speaks; the server refuses others.
constexpr int32_t clientProtocolVersion = 30;
