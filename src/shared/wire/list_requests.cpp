/*
 * Encodes and decodes the parameter bodies of list requests. Each writer puts the list name first
 * and then the parameters. Each reader starts after the name, because the server has already taken
 * it with readListName to choose the reader. A writer and its reader must therefore list the same
 * fields in the same order and widths. Date ranges travel as two 4-byte values, from and then to,
 * through the local helpers.
 */
#include "shared/wire/list_requests.h"

namespace {

void writeDateRange(WWWconnection& con, DateRange range) {
  con.writeInt32(range.from);
  con.writeInt32(range.to);
}

DateRange readDateRange(WWWconnection& con) {
  DateRange range;
  range.from = con.readInt32();
  range.to = con.readInt32();
  return range;
}

}  // namespace

// Any kind but sale yields the rent list's name; for example, DealKind::rent gives "Rent".
std::string_view dealListName(DealKind kind) { return kind == DealKind::sale ? listName::sales : listName::rents; }

std::string_view propertyDealListName(DealKind kind) {
  return kind == DealKind::sale ? listName::propertySales : listName::propertyRents;
}

std::string_view readListName(WWWconnection& con) { return con.readString(); }

// Writes only the name; no parameters or end marker follow.
void writeWholeListRequest(WWWconnection& con, std::string_view name) { con.writeString(name); }

void writeBuildingListRequest(WWWconnection& con, const BuildingListRequest& r) {
  con.writeString(listName::building);
  con.writeString(std::string_view(r.condition));
  // Building and deal lists send sort in one byte, but the property list sends it in four, so the
  // layouts are not interchangeable.
  con.writeInt8(r.sort);
  con.writeInt32(r.offset);
}

BuildingListRequest readBuildingListRequest(WWWconnection& con) {
  BuildingListRequest r;
  r.condition = con.readString();
  r.sort = con.readInt8();
  r.offset = con.readInt32();
  return r;
}

void writePropertyListRequest(WWWconnection& con, const PropertyListRequest& r) {
  con.writeString(listName::property);
  con.writeString(std::string_view(r.condition));
  // One byte, 1 or 0; the reader takes any nonzero byte as gross.
  con.writeInt8(r.grossArea ? 1 : 0);
  con.writeInt32(r.sort);
  con.writeInt32(r.offset);
}

PropertyListRequest readPropertyListRequest(WWWconnection& con) {
  PropertyListRequest r;
  r.condition = con.readString();
  r.grossArea = con.readInt8() != 0;
  r.sort = con.readInt32();
  r.offset = con.readInt32();
  return r;
}

void writeChangedPropertyListRequest(WWWconnection& con, const ChangedPropertyListRequest& r) {
  con.writeString(listName::changedProperty);
  con.writeInt32(r.employee);
  writeDateRange(con, r.changed);
  con.writeInt32(r.offset);
}

ChangedPropertyListRequest readChangedPropertyListRequest(WWWconnection& con) {
  ChangedPropertyListRequest r;
  r.employee = con.readInt32();
  r.changed = readDateRange(con);
  r.offset = con.readInt32();
  return r;
}

void writeDealListRequest(WWWconnection& con, DealKind kind, const DealListRequest& r) {
  // Sales and rents share this layout and only the name at the front tells them apart, so
  // readDealListRequest takes no kind.
  con.writeString(dealListName(kind));
  writeDateRange(con, r.dealt);
  con.writeString(std::string_view(r.condition));
  con.writeInt8(r.sort);
  con.writeInt32(r.offset);
}

DealListRequest readDealListRequest(WWWconnection& con) {
  DealListRequest r;
  r.dealt = readDateRange(con);
  r.condition = con.readString();
  r.sort = con.readInt8();
  r.offset = con.readInt32();
  return r;
}

void writePropertyDealsRequest(WWWconnection& con, DealKind kind, oid_t property) {
  con.writeString(propertyDealListName(kind));
  con.writeInt32(property);
}

// The property oid is the whole body after the name.
oid_t readPropertyDealsRequest(WWWconnection& con) { return con.readInt32(); }

void writeMessageListRequest(WWWconnection& con, const MessageListRequest& r) {
  con.writeString(listName::messages);
  con.writeInt32(r.employee);
  writeDateRange(con, r.sent);
  con.writeString(std::string_view(r.condition));
  con.writeInt32(r.offset);
}

MessageListRequest readMessageListRequest(WWWconnection& con) {
  MessageListRequest r;
  r.employee = con.readInt32();
  r.sent = readDateRange(con);
  r.condition = con.readString();
  return r;
}

int32_t readMessageListOffset(WWWconnection& con) { return con.readInt32(); }
