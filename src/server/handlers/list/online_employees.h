#pragma once
// The employees logged in at one moment, as the server window lists them.
#include <cstdint>
#include <string>
#include <vector>

class SessionRegistry;

struct OnlineEmployee {
  int32_t oid = 0;
  std::string name;
};

// A copy taken at one moment, in login order; safe on any thread.
std::vector<OnlineEmployee> onlineEmployees(const SessionRegistry& logins);
