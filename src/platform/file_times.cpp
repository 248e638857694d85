/*
 * Converts between time_t and the packed DOS date-time in local time, and reads or sets a file's
 * modification time in that form; setFileDosTime goes through fromDosDateTime, so a value mktime
 * cannot convert fails before the file is touched.
 */
#include "platform/file_times.h"

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>

std::uint32_t toDosDateTime(std::time_t time) {
  std::tm local {};
  ::localtime_r(&time, &local);
  // The form cannot hold dates before 1980 or after 2107.
  const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
  // For 2024-03-15: 44 << 9 is 0x5800, 3 << 5 is 0x60 and the day is 0x0F, giving 0x586F.
  const std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) |
                                                        ((local.tm_mon + 1) << 5) | local.tm_mday);
  // Seconds are halved, so 13:45:31 packs 15 in the low five bits and reads back as 13:45:30.
  const std::uint32_t clock = static_cast<std::uint32_t>((local.tm_hour << 11) |
                                                         (local.tm_min << 5) | (local.tm_sec / 2));
  return (date << 16) | clock;
}

std::time_t fromDosDateTime(std::uint32_t dosTime) {
  const std::uint32_t date = dosTime >> 16;
  const std::uint32_t clock = dosTime & 0xFFFF;
  std::tm local {};
  // tm_year counts from 1900 and the DOS year from 1980, hence the added 80.
  local.tm_year = static_cast<int>((date >> 9) + 80);
  local.tm_mon = static_cast<int>(((date >> 5) & 0x0F)) - 1;
  local.tm_mday = static_cast<int>(date & 0x1F);
  local.tm_hour = static_cast<int>(clock >> 11);
  local.tm_min = static_cast<int>((clock >> 5) & 0x3F);
  local.tm_sec = static_cast<int>((clock & 0x1F) * 2);
  // -1 lets mktime decide whether summer time applies on that local date.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::optional<std::uint32_t> fileDosTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return toDosDateTime(st.st_mtime);
}

bool setFileDosTime(const std::string& path, std::uint32_t dosTime) {
  const std::time_t time = fromDosDateTime(dosTime);
  if (time == static_cast<std::time_t>(-1)) return false;
  const utimbuf times {time, time};
  return ::utime(path.c_str(), &times) == 0;
}
