/*
 * Converts the days chosen in a deal list into the int32 second stamps of its request, and
 * supplies the default first day.
 */
#include "client/deals/deal_dates.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int32_t stampOf(const QDateTime& value) {
  // An invalid date-time gives 0. A time before the epoch clamps to 0, and one past the int32_t
  // limit clamps to that limit.
  if (!value.isValid()) return 0;
  const qint64 seconds = value.toSecsSinceEpoch();
  return static_cast<int32_t>(std::clamp<qint64>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

DateRange dealDateRange(QDate first, QDate last) {
  return {stampOf(QDateTime(first, QTime(0, 0, 0))), stampOf(QDateTime(last, QTime(23, 59, 59)))};
}

QDate dealListStart(QDate today) {
  const QDate yearBack = today.addYears(-1);
  return QDate(yearBack.year(), yearBack.month(), 1);
}
