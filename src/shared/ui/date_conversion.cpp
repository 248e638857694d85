#include "shared/ui/date_conversion.h"

#include <QDateTimeEdit>

#include <cstdint>
#include <limits>

QDateTime toTDateTime(dbDateTime date) {
  if (!date.isValid()) return {};
  return QDateTime::fromSecsSinceEpoch(date.stamp, Qt::LocalTime);
}

// A QDateTime knows its instant, so the hour repeated when clocks go back
// converts to the one the value means, not to a guess from its local fields.
dbDateTime toDbDateTime(const QDateTime& value) {
  if (!value.isValid()) return {};
  const qint64 seconds = value.toSecsSinceEpoch();
  if (seconds < 0 || seconds > std::numeric_limits<int32_t>::max()) return {};
  return dbDateTime(static_cast<int32_t>(seconds));
}

void keepWithinStampRange(QDateTimeEdit& picker) {
  picker.setDateTimeRange(QDateTime::fromSecsSinceEpoch(0, Qt::LocalTime),
                          QDateTime::fromSecsSinceEpoch(std::numeric_limits<int32_t>::max(), Qt::LocalTime));
}
