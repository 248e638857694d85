#pragma once
// Platform calls for client tests: a fixed volume serial, host names from a
// table, and documents and programs recorded instead of opened.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/session/client_platform.h"

namespace clienttest {

struct PlatformRecord {
  int32_t volumeSerial = 0x1234abcd;
  std::map<std::string, std::string> hosts;
  std::vector<std::string> openedDocuments;
  std::vector<std::string> startedPrograms;
};

// The calls read and write the record, which must outlive them.
ClientPlatform recordingPlatform(PlatformRecord& record);

}  // namespace clienttest
