#pragma once
// Local-time helpers for database dates. They follow the process's time zone
// (TZ); the agency's own zone is Asia/Hong_Kong.
#include <string>
#include <string_view>

#include "db/datetime.h"

// The local time of day as "hh:mm"; "00:00" for a null date (or any stamp below 0).
std::string formatTimeOfDay(dbDateTime date);

// The local date in the short form "YYYY/MM/DD"; the empty text for a null date.
// Safe to call from several threads at once.
std::string formatDate(dbDateTime date);

// Sets the time of day of a date from "hh:mm" (exactly two digits, a colon and
// two digits; hours 0-23, minutes 0-59), keeping its local calendar day. The
// seconds become 59 when the minutes are 59 (so "23:59" is the end of a day)
// and 0 otherwise. A null date first becomes the current time. Returns false,
// leaving the date as it was, for any other text.
bool setTimeFromText(dbDateTime& date, std::string_view text);
