/*
 * Writes and reads the rows of list replies. Each row layout is one generic lambda that names its
 * fields in wire order; writeListRow hands it to writeForm and the readers hand it to readForm, so
 * both sides share one order. The server writes the total for paged lists, then the rows, then
 * writeListEnd. readRows reads rows until atListEnd meets the marker, and readPage reads the total
 * first.
 */
#include "shared/wire/list_rows.h"

#include "shared/wire/wire_form.h"

namespace {

constexpr auto lookupRowForm = [](auto& io, auto& r) {
  io(r.oid);
  io(r.id);
  io(r.name);
};

constexpr auto buildingRowForm = [](auto& io, auto& r) {
  io(r.oid);
  io(r.district);
  io(r.id);
  io(r.name);
  io(r.address);
  io(r.developer);
  io(r.year);
  io(r.remark);
};

constexpr auto propertyRowForm = [](auto& io, auto& r) {
  io(r.oid);
  io(r.category);
  io(r.key);
  io(r.district);
  io(r.building);
  io(r.type);
  io(r.detail);
  io(r.floor);
  io(r.unit);
  io(r.area);
  io(r.price);
  io(r.unitPrice);
  io(r.rent);
  io(r.garden);
  io(r.pool);
  io(r.park);
};

constexpr auto dealRowForm = [](auto& io, auto& r) {
  io(r.oid);
  io(r.transDate);
  io(r.type);
  io(r.district);
  io(r.building);
  io(r.floor);
  io(r.unit);
  io(r.area);
  io(r.realArea);
  io(r.price);
  io(r.unitPrice);
  io(r.garden);
  io(r.pool);
};

constexpr auto propertyDealRowForm = [](auto& io, auto& r) {
  io(r.oid);
  io(r.transDate);
  io(r.sell);
  io(r.buy);
  io(r.price);
  io(r.agent);
};

constexpr auto messageRowForm = [](auto& io, auto& r) {
  io(r.oid);
  io(r.transDate);
  io(r.from);
  io(r.to);
  io(r.text);
};

constexpr auto onlineRowForm = [](auto& io, auto& r) {
  io(r.oid);
  io(r.name);
};

// True, and the marker read, when the end marker is next; a reply that ends
// here instead raises dbException like any read past its end.
bool atListEnd(WWWconnection& con) {
  // Peeks at the next byte without consuming it. A nonzero byte means a row follows. A zero byte,
  // or no byte left, falls through to readString, which takes the empty marker.
  if (con.readCursor() < con.messageLength() && con.inputData()[con.readCursor()] != '\0') return false;
  con.readString();
  return true;
}

template <class Row, class Form>
std::vector<Row> readRows(WWWconnection& con, Form form) {
  std::vector<Row> rows;
  while (!atListEnd(con)) readForm(form, rows.emplace_back(), con);
  return rows;
}

template <class Row, class Form>
ListPage<Row> readPage(WWWconnection& con, Form form) {
  ListPage<Row> page;
  page.total = con.readInt32();
  page.rows = readRows<Row>(con, form);
  return page;
}

}  // namespace

void writeListTotal(WWWconnection& con, int32_t total) { con.writeInt32(total); }
// The empty text that atListEnd stops at.
void writeListEnd(WWWconnection& con) { con.writeString(std::string_view()); }

void writeListRow(WWWconnection& con, const LookupListRow& row) { writeForm(lookupRowForm, row, con); }
void writeListRow(WWWconnection& con, const BuildingListRow& row) { writeForm(buildingRowForm, row, con); }
void writeListRow(WWWconnection& con, const PropertyListRow& row) { writeForm(propertyRowForm, row, con); }
void writeListRow(WWWconnection& con, const DealListRow& row) { writeForm(dealRowForm, row, con); }
void writeListRow(WWWconnection& con, const PropertyDealRow& row) { writeForm(propertyDealRowForm, row, con); }
void writeListRow(WWWconnection& con, const MessageListRow& row) { writeForm(messageRowForm, row, con); }
void writeListRow(WWWconnection& con, const OnlineEmployeeRow& row) { writeForm(onlineRowForm, row, con); }

// Whole lists carry no total, so the rows start at once.
std::vector<LookupListRow> readWholeListReply(WWWconnection& con) {
  return readRows<LookupListRow>(con, lookupRowForm);
}
ListPage<BuildingListRow> readBuildingListReply(WWWconnection& con) {
  return readPage<BuildingListRow>(con, buildingRowForm);
}
ListPage<PropertyListRow> readPropertyListReply(WWWconnection& con) {
  return readPage<PropertyListRow>(con, propertyRowForm);
}
ListPage<DealListRow> readDealListReply(WWWconnection& con) { return readPage<DealListRow>(con, dealRowForm); }
std::vector<PropertyDealRow> readPropertyDealsReply(WWWconnection& con) {
  return readRows<PropertyDealRow>(con, propertyDealRowForm);
}

MessageListReply readMessageListReply(WWWconnection& con) {
  MessageListReply reply;
  // The message rows and the online employees form two runs, each closed by its own end marker, so
  // the server calls writeListEnd twice.
  reply.total = con.readInt32();
  reply.rows = readRows<MessageListRow>(con, messageRowForm);
  reply.online = readRows<OnlineEmployeeRow>(con, onlineRowForm);
  return reply;
}
