#pragma once
// "host:port" texts as the server and the client give them.
#include <netinet/in.h>

#include <optional>
#include <string_view>

// The IPv4 address for "host:port". For listening, "localhost" or an empty
// host means every local interface. Nothing when the text has no valid port
// or the host cannot be resolved.
std::optional<sockaddr_in> resolveSocketAddress(std::string_view address, bool forListening);
