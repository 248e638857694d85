#pragma once
// The queries of the paged lists: the server's own condition first, the
// client's condition as a conjunct of its own, then the order.
#include "db/query.h"
#include "db/reference.h"
#include "shared/wire/list_requests.h"

dbQuery buildingListQuery(const BuildingListRequest& request);
dbQuery propertyListQuery(const PropertyListRequest& request);
// Properties changed in the range, by one employee or (0) by anyone; latest first.
dbQuery changedPropertyListQuery(const ChangedPropertyListRequest& request);
// The deals (History or Rent) of one property, newest first.
dbQuery propertyDealsQuery(oid_t property);
dbQuery dealListQuery(const DealListRequest& request);
// The messages of the range that concern the employee: sent by or to them,
// and, when withBroadcasts, those sent to everybody. Newest first.
dbQuery messageListQuery(oid_t employee, bool withBroadcasts, const MessageListRequest& request);
