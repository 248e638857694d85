#pragma once
// The deal lists' date range: from the start of the first day (00:00:00) to
// the end of the last (23:59:59), in local time, as database stamps.
#include <QDate>

#include "shared/wire/list_requests.h"

DateRange dealDateRange(QDate first, QDate last);

// The first day of the current month one year back (the lists' first "from").
QDate dealListStart(QDate today);
