#pragma once
// "clientLogin.cfg": where the server is. Three lines, each ended by a line
// feed: the server's address, a domain name that resolves to it (an empty
// line when none) and the port in decimal.
#include <cstdint>
#include <string>

inline constexpr const char* addressFileName = "clientLogin.cfg";
// Longest line kept; the rest of a longer line is dropped.
inline constexpr std::size_t addressLineLimit = 79;

struct ServerAddressSettings {
  std::string serverIp = "127.0.0.1";
  std::string serverDomain;
  int32_t serverPort = 8001;
};

struct AddressFileRead {
  enum State { Read, Missing, Unusable };
  State state = Missing;
  // The file's values; the defaults when it is missing or unusable.
  ServerAddressSettings settings;
};

// A missing, short or bad third line, or a port outside 1-65535, makes the
// file unusable: its values are not taken at all. Lines are read whole, a
// trailing carriage return dropped, and cut at addressLineLimit characters.
AddressFileRead readAddressFile(const std::string& path);
// Writes the file under a temporary name and renames it; false when it
// cannot be written (the old file then stays as it was).
bool writeAddressFile(const std::string& path, const ServerAddressSettings& settings);
// A port text: decimal digits only, 1 to 65535.
bool parsePort(const std::string& text, int32_t& port);
