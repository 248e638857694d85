/*
 * Binds ClientPlatform's calls to the machine: host lookup through getaddrinfo, program start
 * through posix_spawn and the volume serial through the filesystem layer, with openDocument left
 * unset.
 */
#include "client/session/client_platform.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <memory>

#include "platform/filesystem.h"

extern char** environ;

namespace {

std::optional<std::string> firstIpv4Address(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // An empty name is refused before any lookup is made.
  if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
    return std::nullopt;
  // From here the lookup's list is freed on every return; only its first entry is used.
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, ::freeaddrinfo);
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) return std::nullopt;
  return std::string(text);
}

// The program runs on in its own session: the client closes right after.
bool startDetached(const std::string& program) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  // The program's path is its only argument, as argv[0], and the child gets the client's
  // environment.
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return failed == 0;
}

}  // namespace

ClientPlatform systemClientPlatform() {
  ClientPlatform platform;
  platform.volumeSerial = [](const std::string& folder) { return static_cast<int32_t>(volumeSerial(folder)); };
  platform.resolveHost = firstIpv4Address;
  platform.startProgram = startDetached;
  return platform;
}

// Negating INT32_MIN would overflow, so it is returned unchanged; -5 gives 5, and 7 stays 7.
int32_t diskSerialNumber(int32_t serial) { return serial == INT32_MIN ? serial : (serial < 0 ? -serial : serial); }
