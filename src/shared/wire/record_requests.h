#pragma once
// The record commands' requests and their small replies, besides the records
// themselves (record_wire.h) and the sub-record parts (sub_record_wire.h):
//   get, update, delete (command::get, update, remove): table name, the
//     record's oid, then what the table takes;
//   insert (command::insert): table name, then what the table takes;
//   "EmpMsgCheck" through get: the employee's oid; the reply is the number
//     of new messages, or reply::refused;
//   "History" update: the deal's own fields (HistoryChange);
//   "History", "HistoryAdd", "Rent", "RentAdd" inserts and "History", "Rent"
//     deletes: the version byte of the deal's property;
//   "EmpMsg" delete: the employee asking (the server goes by its session's).
// Every reply opens with a 4-byte status (protocol.h) or, for an insert that
// succeeded, the new oid.
#include <cstdint>
#include <string>
#include <string_view>

#include "db/reference.h"
#include "shared/protocol/connection.h"
#include "shared/records/history.h"
#include "shared/wire/list_requests.h"

inline constexpr std::string_view messageCheckTable = "EmpMsgCheck";

void writeRecordRequestHead(WWWconnection& con, std::string_view table, oid_t oid);
void writeInsertRequestHead(WWWconnection& con, std::string_view table);
std::string_view readTableName(WWWconnection& con);
oid_t readRecordOid(WWWconnection& con);

void writeMessageCheckRequest(WWWconnection& con, oid_t employee);

// What a "History" update changes of a sale deal; the rest stays as stored.
struct HistoryChange {
  int32_t transDate = -1;  // the date's stamp
  float price = 0;
  std::string sell{}, buy{}, agent{}, remark{}, liability{}, book{};
  bool operator==(const HistoryChange&) const = default;
};

void writeHistoryChange(WWWconnection& con, const HistoryChange& change);
HistoryChange readHistoryChange(WWWconnection& con);
void applyHistoryChange(const HistoryChange& change, History& deal);

// A new deal of a stored property either converts the property's sale or
// letting ("History", "Rent") or is added beside it ("HistoryAdd", "RentAdd").
enum class DealInsert { convert, add };
std::string_view dealInsertTable(DealKind kind, DealInsert how);

void writeDealPropertyVersion(WWWconnection& con, uint8_t version);
uint8_t readDealPropertyVersion(WWWconnection& con);

void writeMessageDeleteAsker(WWWconnection& con, oid_t employee);
oid_t readMessageDeleteAsker(WWWconnection& con);

// The 4-byte status, new oid or count that opens a reply.
void writeStatus(WWWconnection& con, int32_t status);
int32_t readStatus(WWWconnection& con);
