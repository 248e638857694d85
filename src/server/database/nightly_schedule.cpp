/*
 * localDayShift does the calendar arithmetic through localtime_r and mktime. The nightly job's
 * delay and the message cut-off are both built on it. removeMessagesBefore deletes the EmpMsg rows
 * older than a given moment.
 */
#include "server/database/nightly_schedule.h"

#include "db/cursor.h"
#include "shared/records/emp_msg.h"

namespace {
constexpr int messageKeepDays = 7;
constexpr std::chrono::seconds pastMidnight{1};

// now moved by whole local calendar days; with `midnight` at 00:00:00.
std::time_t localDayShift(std::time_t now, int days, bool midnight) {
  std::tm fields{};
  localtime_r(&now, &fields);
  // tm_mday may leave its month's range; mktime normalizes it, so January 31 plus one day becomes
  // February 1.
  fields.tm_mday += days;
  if (midnight) fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
  fields.tm_isdst = -1;  // let the zone decide whether daylight saving applies then
  return std::mktime(&fields);
}
}  // namespace

std::chrono::milliseconds untilNightlyJob(std::time_t now) {
  std::time_t nextMidnight = localDayShift(now, 1, true);
  // At 23:59:30 the next midnight is 30 seconds away, so the result is 31000 ms.
  return std::chrono::seconds(nextMidnight - now) + pastMidnight;
}

dbDateTime oldestMessageKept(std::time_t now) {
  // Without the midnight flag the time of day is kept, and the result is narrowed to 32 bits.
  return dbDateTime(static_cast<int32_t>(localDayShift(now, -messageKeepDays, false)));
}

int removeMessagesBefore(dbDatabase& db, dbDateTime before) {
  if (!db.inWriteTransaction()) db.beginTransaction(dbExclusiveLock);
  dbCursor<EmpMsg> old(dbCursorForUpdate, &db);
  dbQuery query;
  query.add("transDate.stamp < ").bind(before.getStamp());
  int count = old.select(query);
  // Rows are removed only when the query matched some.
  if (count > 0) old.removeAllSelected();
  return count;
}
