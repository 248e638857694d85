/*
 * Derives the file name of a later archive volume and the entry naming it, both ending in the
 * volume number zero-padded to three digits (2 gives "002").
 */
#include "server/backup/archive_format.h"

#include <string>

namespace archive {

namespace {

std::string threeDigits(int volume) {
  const std::string digits = "00" + std::to_string(volume);
  return digits.substr(digits.size() - 3);
}

}  // namespace

std::string volumeName(const std::string& archiveName, int volume) {
  const std::size_t nameStart = archiveName.find_last_of('/') + 1;  // npos + 1 == 0
  const std::size_t dot = archiveName.find_last_of('.');
  // A dot that sits only in a folder name, as in "a.b/x", is no extension, so the whole name is
  // kept and "a.b/x.003" results.
  const std::string stem =
      (dot == std::string::npos || dot < nameStart) ? archiveName : archiveName.substr(0, dot);
  return stem + "." + threeDigits(volume);
}

std::string volumeEntryName(int volume) { return std::string(kVolumeEntry) + threeDigits(volume); }

}  // namespace archive
