/*
 * Turns "host:port" text into an IPv4 socket address. The port is split off at the last colon and
 * parsed strictly, and the host is looked up with getaddrinfo, limited to IPv4. A listener given
 * no host, or "localhost", gets every interface instead of a lookup.
 */
#include "net/socket_address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <charconv>
#include <string>

namespace {

// Takes only decimal digits that fill the whole text, up to 65535. "", "80x", "-1" and "70000"
// give nothing. "0" passes, letting the system choose a port.
std::optional<uint16_t> parsePort(std::string_view text) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 65535) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

std::optional<in_addr> resolveHost(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  // Only the first result is used, and it is copied out before the list is freed.
  in_addr result = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return result;
}

}  // namespace

std::optional<sockaddr_in> resolveSocketAddress(std::string_view address, bool forListening) {
  auto colon = address.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto port = parsePort(address.substr(colon + 1));
  if (!port) return std::nullopt;
  std::string host(address.substr(0, colon));

  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(*port);
  if (forListening && (host.empty() || host == "localhost")) {
    result.sin_addr.s_addr = htonl(INADDR_ANY);
    return result;
  }
  // A client given no host connects to whatever "localhost" resolves to.
  if (host.empty()) host = "localhost";
  auto resolved = resolveHost(host);
  if (!resolved) return std::nullopt;
  result.sin_addr = *resolved;
  return result;
}
