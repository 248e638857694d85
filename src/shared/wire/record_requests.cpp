/*
 * Encodes the small pieces around record commands: the table-and-oid head, the HistoryChange body
 * of a sale-deal update, the property version byte sent with deal inserts and deletes, the asking
 * employee of a message delete, and the 4-byte status. HistoryChange travels through one
 * field-order lambda shared by its writer and reader.
 */
#include "shared/wire/record_requests.h"

#include "shared/wire/wire_form.h"

namespace {

constexpr auto historyChangeForm = [](auto& io, auto& r) {
  io(r.transDate);
  io(r.price);
  io(r.sell);
  io(r.buy);
  io(r.agent);
  io(r.remark);
  io(r.liability);
  io(r.book);
};

}  // namespace

void writeRecordRequestHead(WWWconnection& con, std::string_view table, oid_t oid) {
  con.writeString(table);
  con.writeInt32(oid);
}

void writeInsertRequestHead(WWWconnection& con, std::string_view table) { con.writeString(table); }
std::string_view readTableName(WWWconnection& con) { return con.readString(); }
// The server reads the table name first, then this oid for get, update and delete; inserts carry
// no oid.
oid_t readRecordOid(WWWconnection& con) { return con.readInt32(); }

void writeMessageCheckRequest(WWWconnection& con, oid_t employee) {
  // The employee's oid takes the record oid's place after the table name.
  writeRecordRequestHead(con, messageCheckTable, employee);
}

void writeHistoryChange(WWWconnection& con, const HistoryChange& change) {
  writeForm(historyChangeForm, change, con);
}

HistoryChange readHistoryChange(WWWconnection& con) {
  HistoryChange change;
  readForm(historyChangeForm, change, con);
  return change;
}

void applyHistoryChange(const HistoryChange& change, History& deal) {
  // The wire carries a plain stamp, which dbDateTime turns into the deal's date.
  deal.transDate = dbDateTime(change.transDate);
  deal.price = change.price;
  deal.sell = change.sell;
  deal.buy = change.buy;
  deal.agent = change.agent;
  deal.remark = change.remark;
  deal.liability = change.liability;
  deal.book = change.book;
}

std::string_view dealInsertTable(DealKind kind, DealInsert how) {
  if (kind == DealKind::sale) return how == DealInsert::convert ? "History" : "HistoryAdd";
  // For example, a rent added beside the property's letting gives "RentAdd".
  return how == DealInsert::convert ? "Rent" : "RentAdd";
}

void writeDealPropertyVersion(WWWconnection& con, uint8_t version) { con.writeUInt8(version); }
uint8_t readDealPropertyVersion(WWWconnection& con) { return con.readUInt8(); }

void writeMessageDeleteAsker(WWWconnection& con, oid_t employee) { con.writeInt32(employee); }
oid_t readMessageDeleteAsker(WWWconnection& con) { return con.readInt32(); }

void writeStatus(WWWconnection& con, int32_t status) { con.writeInt32(status); }
int32_t readStatus(WWWconnection& con) { return con.readInt32(); }
