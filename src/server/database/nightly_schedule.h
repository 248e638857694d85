#pragma once
// When the nightly job runs and what it clears. Local time follows the
// process's time zone (TZ); midnights are found with the zone's own rules,
// so days of 23 or 25 hours are handled.
#include <chrono>
#include <ctime>

#include "db/datetime.h"

class dbDatabase;

// How long from now until one second past the next local midnight.
std::chrono::milliseconds untilNightlyJob(std::time_t now);

// Messages sent before this moment are cleared: the same local time of day
// seven calendar days before now.
dbDateTime oldestMessageKept(std::time_t now);

// Removes every EmpMsg sent before `before`, in the calling thread's write
// transaction (begun when none is open). Returns the number removed.
int removeMessagesBefore(dbDatabase& db, dbDateTime before);
