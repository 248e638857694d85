/*
 * Reads each list's parameters from the connection in the exact order the client writes them;
 * reading in any other order would take one field's bytes for another's.
 */
#include "server/handlers/list/list_request.h"

namespace {

DateRange readDateRange(WWWconnection& con) {
  DateRange range;
  range.from = con.readInt32();
  range.to = con.readInt32();
  return range;
}

}  // namespace

BuildingListRequest readBuildingListRequest(WWWconnection& con) {
  BuildingListRequest r;
  r.condition = con.readString();
  r.sort = con.readInt8();
  r.offset = con.readInt32();
  return r;
}

PropertyListRequest readPropertyListRequest(WWWconnection& con) {
  PropertyListRequest r;
  r.condition = con.readString();
  // The area kind travels as one byte, nonzero meaning gross, and the property sort as four bytes,
  // unlike the one-byte sort of the other lists.
  r.grossArea = con.readInt8() != 0;
  r.sort = con.readInt32();
  r.offset = con.readInt32();
  return r;
}

ChangedPropertyListRequest readChangedPropertyListRequest(WWWconnection& con) {
  ChangedPropertyListRequest r;
  r.employee = con.readInt32();
  r.changed = readDateRange(con);
  r.offset = con.readInt32();
  return r;
}

DealListRequest readDealListRequest(WWWconnection& con) {
  DealListRequest r;
  r.dealt = readDateRange(con);
  r.condition = con.readString();
  r.sort = con.readInt8();
  r.offset = con.readInt32();
  return r;
}

MessageListRequest readMessageListRequest(WWWconnection& con) {
  MessageListRequest r;
  // A negative employee also carries the flag to leave out the messages to everybody.
  r.employee = con.readInt32();
  r.sent = readDateRange(con);
  r.condition = con.readString();
  return r;
}
