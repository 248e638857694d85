// The delete command: one record removed by its oid, when its table's rule
// allows it.
#include <array>

#include "db/cursor.h"
#include "server/handlers/records/record_branches.h"
#include "server/handlers/records/record_handlers.h"
#include "server/handlers/records/session_rights.h"
#include "server/handlers/records/stored_row_lookup.h"
#include "server/handlers/records/table_dispatch.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/rules/rules.h"
#include "shared/wire/record_requests.h"

namespace {

template <class T> bool mayRemove(const T&) { return true; }
// The first administrator stays: the one employee who holds every right.
bool mayRemove(const Employee& row) { return !isFirstAdministrator(row.permission); }

template <class T>
void deleteMainRow(oid_t oid, WWWconnection& con) {
  dbCursor<T> rows(dbCursorForUpdate);
  if (!selectByOid(rows, oid) || !mayRemove(rows.currentRecord()) || !deleteRule(rows.currentRecord(), rows.currentId()))
    return con.writeInt32(reply::refused);
  rows.remove();
  con.writeInt32(reply::done);
}

// Only its sender removes a message. The request names the employee asking,
// but that number is the client's word: the session's employee decides.
void deleteEmpMsgRow(oid_t oid, WWWconnection& con) {
  dbCursor<EmpMsg> messages(dbCursorForUpdate);
  if (!selectByOid(messages, oid) || !sessionMayRead(con, messages.currentRecord()))
    return con.writeInt32(reply::refused);
  readMessageDeleteAsker(con);  // the employee the client says it is
  const EmpMsg& message = messages.currentRecord();
  if (!sessionSentMessage(con, message) || !deleteRule(message, messages.currentId()))
    return con.writeInt32(reply::refused);
  messages.remove();
  con.writeInt32(reply::done);
}

constexpr std::array<TableBranch, 14> deleteBranches{{
    {"Building", deleteMainRow<Building>},
    {"Category", deleteMainRow<Category>},
    {"Detail", deleteMainRow<Detail>},
    {"Direction", deleteMainRow<Direction>},
    {"District", deleteMainRow<District>},
    {"Employee", deleteMainRow<Employee>},
    {"Property", deleteMainRow<Property>},
    {"Type", deleteMainRow<Type>},
    {"EmpMsg", deleteEmpMsgRow},
    {"Contact", deleteContactRow},
    {"Event", deleteEventRow},
    {"HistoryContact", deleteHistoryContactRow},
    {"History", deleteHistoryRow},
    {"Rent", deleteRentRow},
}};

}  // namespace

bool handleDelete(WWWconnection& con) { return dispatchByTable(con, command::remove, deleteBranches, dbExclusiveLock); }
