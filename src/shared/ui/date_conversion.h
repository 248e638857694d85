#pragma once
// Database dates to and from the windows' date-time values, in local time.
#include <QDateTime>

class QDateTimeEdit;

#include "db/datetime.h"

// The local date and time of day; an invalid QDateTime for a null date.
QDateTime toTDateTime(dbDateTime date);

// The instant of the value (its local fields, with daylight saving decided by
// the time zone's rules). A null date for an invalid value or
// one the 4-byte stamp cannot hold.
dbDateTime toDbDateTime(const QDateTime& value);

// Keeps a picker within the dates the 4-byte stamp holds (1970 to 2038): a
// date outside them cannot be picked or typed, so none is stored as no date.
void keepWithinStampRange(QDateTimeEdit& picker);
