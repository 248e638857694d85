/*
 * Resolves the host's own name to its IPv4 addresses and joins them with " OR " for display, each
 * followed by an optional suffix. Any lookup failure gives an empty list.
 */
#include "server/ui/host_addresses.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "shared/format/concat.h"

namespace {

constexpr std::size_t longestHostName = 80;

std::vector<std::string> hostAddresses() {
  // The buffer is zeroed and one byte longer than gethostname may fill, so the name stays
  // terminated even if cut.
  char name[longestHostName + 1] = {};
  if (gethostname(name, longestHostName) != 0) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return {};
  std::vector<std::string> addresses;
  for (addrinfo* entry = found; entry; entry = entry->ai_next) {
    char dotted[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
    if (!inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted)) continue;
    // The resolver may give an address once per socket type.
    if (std::find(addresses.begin(), addresses.end(), dotted) == addresses.end()) addresses.emplace_back(dotted);
  }
  freeaddrinfo(found);
  return addresses;
}

std::string joined(const std::vector<std::string>& addresses, const std::string& suffix) {
  std::string list;
  for (const std::string& address : addresses) list += (list.empty() ? "" : " OR ") + address + suffix;
  return list;
}

}  // namespace

std::string hostAddressList() { return joined(hostAddresses(), ""); }

std::string clientDownloadAddress(int port) {
  std::vector<std::string> addresses = hostAddresses();
  // Without any address, the client is still told to use localhost.
  if (addresses.empty()) addresses.emplace_back("localhost");
  return joined(addresses, concat({":", std::to_string(port)}));
}
