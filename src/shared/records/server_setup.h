#pragma once
// The server's one settings row. Never travels on the wire.
#include <cstdint>
#include <string>

#include "db/descriptor.h"

struct ServerSetup {
  static constexpr const char* dbTableName = "ServerSetup";
  static const dbTableDescriptor& dbDescriptor();

  int32_t port = 0;         // listening TCP port
  bool autoStart = false;   // start serving when the program starts
  int32_t maxCount = 0;     // rows per reply of a paged list
  int32_t maxClient = 0;    // clients served at the same time
  std::string heading;      // sent with every accepted login
  int16_t dataVersion = 0;  // stored-data version reached by the start-up upgrades
};
