// Date helpers in the agency's zone and in a zone with daylight saving.
#include <ctime>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/in_time_zone.h"

#include "shared/records/date_helpers.h"

namespace {

// The stamp of a UTC calendar time.
dbDateTime utc(int year, int month, int day, int hour, int minute, int second = 0) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  return dbDateTime(static_cast<int32_t>(timegm(&parts)));
}

// The local calendar time of a date as "YYYY-MM-DD hh:mm:ss".
std::string local(dbDateTime date) {
  std::time_t t = date.stamp;
  std::tm parts{};
  localtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

TEST(DateHelpers, FormatsInHongKong) {
  InTimeZone zone("Asia/Hong_Kong");
  EXPECT_EQ(formatTimeOfDay(utc(2024, 3, 10, 1, 5)), "09:05");
  EXPECT_EQ(formatTimeOfDay(utc(2024, 3, 9, 15, 59)), "23:59");
  EXPECT_EQ(formatTimeOfDay(dbDateTime()), "00:00");
  EXPECT_EQ(formatTimeOfDay(dbDateTime(0)), "08:00");
  EXPECT_EQ(formatDate(utc(2024, 3, 9, 16, 0)), "2024/03/10");
  EXPECT_EQ(formatDate(utc(2024, 3, 9, 15, 59)), "2024/03/09");
  EXPECT_EQ(formatDate(dbDateTime()), "");
}

TEST(DateHelpers, FormatsFollowDaylightSaving) {
  InTimeZone zone("America/New_York");
  EXPECT_EQ(formatTimeOfDay(utc(2024, 1, 15, 14, 5)), "09:05");  // EST, UTC-5
  EXPECT_EQ(formatTimeOfDay(utc(2024, 7, 15, 13, 5)), "09:05");  // EDT, UTC-4
  EXPECT_EQ(formatDate(utc(2024, 7, 15, 3, 59)), "2024/07/14");
}

struct TimeCase {
  const char* text;
  const char* expected;  // local result; null when the text is refused
};

TEST(DateHelpers, SetTimeFromTextInHongKong) {
  InTimeZone zone("Asia/Hong_Kong");
  const dbDateTime start = utc(2024, 3, 10, 4, 20, 33);  // 12:20:33 local
  const TimeCase cases[] = {
      {"07:30", "2024-03-10 07:30:00"}, {"23:59", "2024-03-10 23:59:59"}, {"00:00", "2024-03-10 00:00:00"},
      {"12:58", "2024-03-10 12:58:00"}, {"7:30", nullptr},  {"24:00", nullptr}, {"12:60", nullptr},
      {"", nullptr},  {"1", nullptr},  {"12:3", nullptr},  {"12:345", nullptr}, {"12-30", nullptr},
      {"ab:cd", nullptr}, {"+1:30", nullptr}, {" 1:30", nullptr}, {"1a:30", nullptr}, {"12:3x", nullptr},
  };
  for (const auto& c : cases) {
    dbDateTime date = start;
    bool ok = setTimeFromText(date, c.text);
    EXPECT_EQ(ok, c.expected != nullptr) << c.text;
    EXPECT_EQ(local(date), c.expected ? c.expected : "2024-03-10 12:20:33") << c.text;
  }
}

// A text that is cut short must not be read past its end, even when the
// bytes after it would make it valid.
TEST(DateHelpers, SetTimeFromTextReadsOnlyTheTextGiven) {
  InTimeZone zone("Asia/Hong_Kong");
  const char buffer[] = "12:30";
  dbDateTime date = utc(2024, 3, 10, 4, 0);
  EXPECT_FALSE(setTimeFromText(date, std::string_view(buffer, 4)));
  EXPECT_TRUE(setTimeFromText(date, std::string_view(buffer, 5)));
  EXPECT_EQ(local(date), "2024-03-10 12:30:00");
}

TEST(DateHelpers, SetTimeFromTextOnANullDateUsesToday) {
  InTimeZone zone("Asia/Hong_Kong");
  std::string before = formatDate(dbDateTime::current());
  dbDateTime date;
  ASSERT_TRUE(setTimeFromText(date, "06:15"));
  std::string after = formatDate(dbDateTime::current());
  std::string day = formatDate(date);
  EXPECT_TRUE(day == before || day == after) << day;
  EXPECT_EQ(formatTimeOfDay(date), "06:15");
}

TEST(DateHelpers, SetTimeFromTextAcrossDaylightSavingChanges) {
  InTimeZone zone("America/New_York");
  // 2024-03-10: clocks go from 02:00 EST to 03:00 EDT.
  dbDateTime date = utc(2024, 3, 10, 16, 0);  // 12:00 EDT
  ASSERT_TRUE(setTimeFromText(date, "01:30"));
  EXPECT_EQ(date, utc(2024, 3, 10, 6, 30));  // 01:30 EST
  ASSERT_TRUE(setTimeFromText(date, "07:30"));
  EXPECT_EQ(date, utc(2024, 3, 10, 11, 30));  // 07:30 EDT
  // 02:30 does not exist that day; the system moves it, but the day stays.
  ASSERT_TRUE(setTimeFromText(date, "02:30"));
  EXPECT_EQ(formatDate(date), "2024/03/10");
  // 2024-11-03: clocks go from 02:00 EDT back to 01:00 EST.
  dbDateTime autumn = utc(2024, 11, 3, 17, 0);  // 12:00 EST
  ASSERT_TRUE(setTimeFromText(autumn, "23:59"));
  EXPECT_EQ(autumn, utc(2024, 11, 4, 4, 59, 59));
  ASSERT_TRUE(setTimeFromText(autumn, "00:00"));
  EXPECT_EQ(autumn, utc(2024, 11, 3, 4, 0));  // 00:00 EDT
}

}  // namespace
