#pragma once
// The server's command table: one handler per command index a client sends.
// A handler serves one request on the connection and returns true to keep
// serving it, false to end it.
#include <array>
#include <cstdint>
#include <functional>

#include "shared/protocol/protocol.h"

class WWWconnection;

using CommandHandler = std::function<bool(WWWconnection&)>;

constexpr int32_t commandCount = command::count;
// The logout command; it also runs whenever a connection ends.
constexpr int32_t endOfConnectionCommand = command::logout;

// Indices 3 and 4 are kept free: no client sends them, and the server treats
// them like an index out of range. Their entries stay empty.
constexpr bool isReservedCommand(int32_t command) { return command == 3 || command == 4; }

using CommandTable = std::array<CommandHandler, commandCount>;
