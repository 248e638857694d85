/*
 * Builds the dbQuery of each paged list: the server's own tests first (date range, owner), then
 * the client's condition as a separate conjunct through addClientCondition, and then the sort
 * keys.
 */
#include "server/handlers/list/list_queries.h"

#include "server/handlers/list/client_condition.h"
#include "server/handlers/list/list_sorts.h"

namespace {

dbQuery& dateRange(dbQuery& query, const char* field, DateRange range) {
  // The bounds are bound as parameters rather than spliced into the text, so the field name is the
  // only text added.
  return query.add(field).add("between").bind(range.from).add("and").bind(range.to);
}

}  // namespace

dbQuery buildingListQuery(const BuildingListRequest& request) {
  dbQuery query;
  addClientCondition(query, request.condition);
  query.orderBy(buildingSortKeys(request.sort));
  return query;
}

dbQuery propertyListQuery(const PropertyListRequest& request) {
  dbQuery query;
  addClientCondition(query, request.condition);
  query.orderBy(propertySortKeys(request.sort, request.grossArea));
  return query;
}

dbQuery changedPropertyListQuery(const ChangedPropertyListRequest& request) {
  dbQuery query;
  dateRange(query, "lastUpdate", request.changed);
  // An employee of 0 adds no test, so changes by anyone are listed; this list takes no client
  // condition.
  if (request.employee != 0) query.add("and updateEmployee =").bind(request.employee);
  query.orderBy(latestChangedFirst);
  return query;
}

dbQuery propertyDealsQuery(oid_t property) {
  dbQuery query;
  query.add("property =").bind(property);
  query.orderBy(newestFirst);
  return query;
}

dbQuery dealListQuery(const DealListRequest& request) {
  dbQuery query;
  dateRange(query, "transDate", request.dealt);
  addClientCondition(query, request.condition);
  query.orderBy(dealSortKeys(request.sort));
  return query;
}

dbQuery messageListQuery(oid_t employee, bool withBroadcasts, const MessageListRequest& request) {
  dbQuery query;
  dateRange(query, "transDate", request.sent);
  // The sender and recipient tests are grouped in parentheses so that their "or" cannot widen the
  // date range; "to = null" matches messages sent to everybody.
  query.add("and (from =").bind(employee);
  if (withBroadcasts) query.add("or to = null");
  query.add("or to =").bind(employee).add(")");
  addClientCondition(query, request.condition);
  query.orderBy(newestFirst);
  return query;
}
