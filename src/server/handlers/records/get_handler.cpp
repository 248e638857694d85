// The get command: one record by its oid, with a property's or deal's
// contacts and events, and the new-message count "EmpMsgCheck".
#include <array>

#include "db/cursor.h"
#include "server/handlers/records/emp_msg_check.h"
#include "server/handlers/records/record_handlers.h"
#include "server/handlers/records/session_rights.h"
#include "server/handlers/records/stored_row_lookup.h"
#include "server/handlers/records/sub_record_parts.h"
#include "server/handlers/records/table_dispatch.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/record_wire.h"

namespace {

template <class T> const T& asSent(const T& row, const WWWconnection&) { return row; }

// Whom the session may not manage comes with an empty password and the
// drive 0, as a record that holds none.
Employee asSent(const Employee& row, const WWWconnection& con) {
  Employee sent = row;
  if (sessionMaySeeSecrets(con, row)) return sent;
  sent.password.clear();
  sent.hdsn = 0;
  return sent;
}

template <class T>
void getRow(oid_t oid, WWWconnection& con) {
  dbCursor<T> rows;
  if (!selectByOid(rows, oid) || !sessionMayRead(con, rows.currentRecord()))
    return con.writeInt32(reply::refused);
  const T& row = rows.currentRecord();
  con.writeInt32(reply::done);
  writeRecord(asSent(row, con), con);
  writeSubRecordParts(row, con);
}

constexpr std::array<TableBranch, 12> getBranches{{
    {"Building", getRow<Building>},
    {"Category", getRow<Category>},
    {"Detail", getRow<Detail>},
    {"Direction", getRow<Direction>},
    {"District", getRow<District>},
    {"Employee", getRow<Employee>},
    {"EmpMsg", getRow<EmpMsg>},
    {"Type", getRow<Type>},
    {"Property", getRow<Property>},
    {"History", getRow<History>},
    {"Rent", getRow<Rent>},
    {"EmpMsgCheck", checkNewMessages},
}};

}  // namespace

bool handleGet(WWWconnection& con) { return dispatchByTable(con, command::get, getBranches, dbSharedLock); }
