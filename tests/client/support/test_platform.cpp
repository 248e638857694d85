/*
 * Builds a ClientPlatform whose callbacks capture the record by reference. Host lookups read its
 * table and give nullopt for unknown names, and opened documents and started programs are appended
 * to it, each start reporting success.
 */
#include "client/support/test_platform.h"

namespace clienttest {

ClientPlatform recordingPlatform(PlatformRecord& record) {
  ClientPlatform platform;
  platform.volumeSerial = [&record](const std::string&) { return record.volumeSerial; };
  platform.resolveHost = [&record](const std::string& host) -> std::optional<std::string> {
    const auto found = record.hosts.find(host);
    if (found == record.hosts.end()) return std::nullopt;
    return found->second;
  };
  platform.openDocument = [&record](const std::string& document) { record.openedDocuments.push_back(document); };
  platform.startProgram = [&record](const std::string& program) {
    record.startedPrograms.push_back(program);
    return true;
  };
  return platform;
}

}  // namespace clienttest
