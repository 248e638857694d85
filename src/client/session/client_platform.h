#pragma once
// What the client takes from the machine it runs on, as replaceable calls so
// a test can point them at a temporary folder or answer them itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct ClientPlatform {
  // The volume serial of the file system that holds the folder.
  std::function<int32_t(const std::string& folder)> volumeSerial;
  // The first IPv4 address of a host name in dotted form; nothing when the
  // name does not resolve.
  std::function<std::optional<std::string>(const std::string& host)> resolveHost;
  // Opens a document (a help page, a web address) with the desktop's viewer.
  std::function<void(const std::string& document)> openDocument;
  // Starts a program with no arguments, detached from the client; false
  // when it cannot be started.
  std::function<bool(const std::string& program)> startProgram;
};

// The machine's own calls, except openDocument, which the windows' layer
// provides (it needs the desktop).
ClientPlatform systemClientPlatform();

// The serial the login sends: the absolute value, where -2147483648, which
// has none, stays as it is.
int32_t diskSerialNumber(int32_t volumeSerial);
