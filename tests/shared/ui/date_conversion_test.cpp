// Database dates to and from QDateTime in the agency's zone and in a zone
// with daylight saving.
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "support/in_time_zone.h"
#include "shared/ui/date_conversion.h"

namespace {

TEST(DateConversion, LocalFieldsInHongKong) {
  InTimeZone zone("Asia/Hong_Kong");
  const dbDateTime date(1710032700);  // 2024-03-10 01:05:00 UTC
  const QDateTime value = toTDateTime(date);
  EXPECT_EQ(value.date(), QDate(2024, 3, 10));
  EXPECT_EQ(value.time(), QTime(9, 5, 0));
  EXPECT_EQ(toDbDateTime(value), date);
  EXPECT_EQ(toDbDateTime(QDateTime(QDate(2024, 3, 10), QTime(9, 5, 0))), date);
}

TEST(DateConversion, NullAndOutOfRange) {
  InTimeZone zone("Asia/Hong_Kong");
  EXPECT_FALSE(toTDateTime(dbDateTime()).isValid());
  EXPECT_FALSE(toDbDateTime(QDateTime()).isValid());
  EXPECT_FALSE(toDbDateTime(QDateTime(QDate(2100, 1, 1), QTime(0, 0))).isValid());
  EXPECT_FALSE(toDbDateTime(QDateTime(QDate(1960, 1, 1), QTime(0, 0))).isValid());
  EXPECT_EQ(toDbDateTime(toTDateTime(dbDateTime(0))), dbDateTime(0));
}

TEST(DateConversion, DaylightSavingInNewYork) {
  InTimeZone zone("America/New_York");
  const dbDateTime winter(1705327500);  // 2024-01-15 14:05 UTC = 09:05 EST
  const dbDateTime summer(1721048700);  // 2024-07-15 13:05 UTC = 09:05 EDT
  EXPECT_EQ(toTDateTime(winter).time(), QTime(9, 5));
  EXPECT_EQ(toTDateTime(summer).time(), QTime(9, 5));
  EXPECT_EQ(toDbDateTime(QDateTime(QDate(2024, 1, 15), QTime(9, 5))), winter);
  EXPECT_EQ(toDbDateTime(QDateTime(QDate(2024, 7, 15), QTime(9, 5))), summer);
  // Every hour of the autumn change day survives the round trip.
  for (int32_t stamp = 1730606400; stamp < 1730606400 + 26 * 3600; stamp += 1800)
    EXPECT_EQ(toDbDateTime(toTDateTime(dbDateTime(stamp))), dbDateTime(stamp)) << stamp;
}

}  // namespace
