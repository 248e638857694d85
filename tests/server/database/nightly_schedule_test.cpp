// When the nightly job runs, in zones with and without daylight saving, and
// which messages it clears.
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "server/database/nightly_schedule.h"
#include "support/in_time_zone.h"
#include "stored_data_fixture.h"

namespace {

// A local wall-clock moment in the current zone.
std::time_t local(int year, int month, int day, int hour, int minute, int second) {
  // Zeroed first so the fields not set below start at 0; mktime counts the year from 1900 and the
  // month from 0, so local(2024, 3, 10, ...) stores 124 and 2.
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // -1 lets mktime decide whether summer time is in force on that date, so a moment on either side
  // of a change maps to its real instant.
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}

// untilNightlyJob gives the milliseconds until one second past the next local midnight, and a call
// at 00:00:00 waits for tomorrow's midnight. In New York, 10 March 2024 lasts 23 hours, so from
// 00:00:30 the wait is 23*3600 - 30 + 1 seconds. In London, 27 October lasts 25 hours, so from
// 00:30 it is 24.5 hours plus one second.
TEST(NightlySchedule, FiresOneSecondAfterTheNextLocalMidnight) {
  struct Case {
    const char* zone;
    int month, day, hour, minute, second;
    long long expectedSeconds;
    const char* what;
  };
  const Case cases[] = {
      {"Asia/Hong_Kong", 6, 1, 23, 59, 30, 31, "half a minute before midnight"},
      {"Asia/Hong_Kong", 6, 1, 0, 0, 0, 86401, "at midnight: the next one"},
      {"Asia/Hong_Kong", 6, 1, 0, 0, 1, 86400, "at the moment the job runs"},
      {"America/New_York", 3, 10, 0, 0, 30, 23 * 3600 - 30 + 1, "the day of 23 hours"},
      {"America/New_York", 3, 9, 12, 0, 0, 12 * 3600 + 1, "the day before it"},
      {"Europe/London", 10, 27, 0, 30, 0, 24 * 3600 + 30 * 60 + 1, "the day of 25 hours"},
  };
  for (const Case& c : cases) {
    // Created before local() runs, since local() reads the zone in force.
    InTimeZone zone(c.zone);
    std::time_t now = local(2024, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(untilNightlyJob(now).count(), c.expectedSeconds * 1000) << c.zone << ": " << c.what;
  }
}

// oldestMessageKept goes back seven calendar days to the same wall-clock time, so the gap in
// seconds depends on the zone: exactly 7 * 86400 in Hong Kong.
TEST(NightlySchedule, MessagesAreKeptForSevenCalendarDays) {
  {
    InTimeZone zone("Asia/Hong_Kong");
    std::time_t now = local(2024, 6, 8, 0, 0, 1);
    EXPECT_EQ(oldestMessageKept(now).getStamp(), now - 7 * 86400);
  }
  InTimeZone zone("America/New_York");
  // Seven days back crosses the change to summer time: one hour more.
  std::time_t now = local(2024, 3, 12, 12, 0, 0);
  // 5 to 12 March 2024 contains the 23-hour day of 10 March, so the gap is 601200 seconds, not
  // 604800.
  EXPECT_EQ(oldestMessageKept(now).getStamp(), local(2024, 3, 5, 12, 0, 0));
  EXPECT_EQ(now - oldestMessageKept(now).getStamp(), 7 * 86400 - 3600);
}

using NightlyCleanUp = StoredDataTest;

// removeMessagesBefore deletes stamps strictly earlier than the limit and returns how many it
// removed. Of the four messages, the ones at limit - 1 and limit - 30 days go, while the ones at
// the limit and after it stay.
TEST_F(NightlyCleanUp, RemovesOnlyMessagesOlderThanTheLimit) {
  const int32_t limit = 1'700'000'000;
  auto store = [&](int32_t stamp) {
    EmpMsg m;
    m.transDate = dbDateTime(stamp);
    m.message = std::to_string(stamp);
    return db_.insert(m);
  };
  auto exactlyAtLimit = store(limit);
  auto oneSecondOlder = store(limit - 1);
  auto newer = store(limit + 3600);
  auto muchOlder = store(limit - 30 * 86400);
  db_.commit();

  EXPECT_EQ(removeMessagesBefore(db_, dbDateTime(limit)), 2);
  db_.commit();
  EmpMsg m;
  EXPECT_TRUE(db_.get(exactlyAtLimit, m));
  EXPECT_TRUE(db_.get(newer, m));
  EXPECT_FALSE(db_.get(oneSecondOlder, m));
  EXPECT_FALSE(db_.get(muchOlder, m));
  // A second run over the same limit finds nothing left to remove.
  EXPECT_EQ(removeMessagesBefore(db_, dbDateTime(limit)), 0);
}

}  // namespace
