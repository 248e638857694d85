#pragma once
// Database dates to and from the windows' date-time values, in local time.
#include <QDateTime>

#include "db/datetime.h"

// The local date and time of day; an invalid QDateTime for a null date.
QDateTime toTDateTime(dbDateTime date);

// The instant of the value (its local fields, with daylight saving decided by
// the time zone's rules). A null date for an invalid value or
// one the 4-byte stamp cannot hold.
dbDateTime toDbDateTime(const QDateTime& value);
