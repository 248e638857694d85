/*
 * Converts database date stamps to and from local time through localtime_r and mktime. The
 * formatters break a stamp into calendar parts and print them. setTimeFromText breaks the date's
 * stamp apart, replaces the hour and minute, and builds the stamp again. Any failed conversion
 * gives the fallback text or false.
 */
#include "shared/records/date_helpers.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

namespace {

// The local calendar parts of a stamp, or nothing when localtime_r fails; each caller gets its own
// parts, so concurrent calls share no buffer.
std::optional<std::tm> localParts(int32_t stamp) {
  std::time_t t = stamp;
  std::tm parts{};
  if (localtime_r(&t, &parts) == nullptr) return std::nullopt;
  return parts;
}

// Two decimal digits at text[at], or nothing.
std::optional<int> twoDigits(std::string_view text, std::size_t at) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // setTimeFromText checks for five characters first, so offsets 0, 1, 3 and 4 are in range.
  if (!digit(text[at]) || !digit(text[at + 1])) return std::nullopt;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

std::string formatTimeOfDay(dbDateTime date) {
  if (date.stamp < 0) return "00:00";
  auto parts = localParts(date.stamp);
  if (!parts) return "00:00";
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", parts->tm_hour, parts->tm_min);
  return text;
}

std::string formatDate(dbDateTime date) {
  if (!date.isValid()) return {};
  auto parts = localParts(date.stamp);
  if (!parts) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", parts->tm_year + 1900, parts->tm_mon + 1, parts->tm_mday);
  return text;
}

bool setTimeFromText(dbDateTime& date, std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return false;
  auto hours = twoDigits(text, 0);
  auto minutes = twoDigits(text, 3);
  if (!hours || !minutes || *hours > 23 || *minutes > 59) return false;

  dbDateTime base = date.isValid() ? date : dbDateTime::current();
  auto parts = localParts(base.stamp);
  if (!parts) return false;
  parts->tm_hour = *hours;
  parts->tm_min = *minutes;
  parts->tm_sec = *minutes == 59 ? 59 : 0;
  parts->tm_isdst = -1;  // the zone's rules decide, as for any local time typed in
  std::time_t t = std::mktime(&*parts);
  // Refuses a time that mktime cannot represent, or one outside the non-negative int32 range a
  // stamp holds.
  if (t == static_cast<std::time_t>(-1) || t < 0 || t > std::numeric_limits<int32_t>::max()) return false;
  date.stamp = static_cast<int32_t>(t);
  return true;
}
