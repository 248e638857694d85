#include "server/handlers/list/message_list.h"

#include <cstdlib>

#include "db/cursor.h"
#include "server/handlers/list/paged_reply.h"
#include "server/handlers/list/list_queries.h"
#include "server/handlers/list/message_rows.h"
#include "server/handlers/list/online_employees.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/list_rows.h"

namespace {

// The employee a request names, when that is the session's own: nobody may
// read another's messages or move another's messageDate. 0 otherwise.
oid_t askingEmployee(const WWWconnection& con, int32_t requested) {
  const int64_t oid = std::llabs(static_cast<int64_t>(requested));
  return con.userData && oid != 0 && oid == *con.userData ? static_cast<oid_t>(oid) : 0;
}

// Messages up to now count as seen, for the message check.
bool markMessagesSeen(oid_t employee) {
  dbCursor<Employee> cursor(dbCursorForUpdate);
  Employee* row = cursor.at(dbReference<Employee>(employee));
  if (!row) return false;
  row->messageDate = dbDateTime::current();
  cursor.update();
  return true;
}

void writeOnlineRows(WWWconnection& con, const SessionRegistry& logins) {
  for (const OnlineEmployee& online : onlineEmployees(logins))
    writeListRow(con, OnlineEmployeeRow{.oid = std::to_string(online.oid), .name = online.name});
}

}  // namespace

void writeMessageList(WWWconnection& con, const HandlerContext& context) {
  const MessageListRequest request = readMessageListRequest(con);
  const oid_t employee = askingEmployee(con, request.employee);
  if (employee == 0 || !markMessagesSeen(employee)) {
    // The reply of an unknown employee: no messages, nobody online.
    writeListTotal(con, 0);
    writeListEnd(con);
    writeListEnd(con);
    return;
  }
  const int32_t offset = readMessageListOffset(con);
  tolvarCursor<EmpMsg> cursor;
  ReferredRows referred;
  writePage(con, cursor, messageListQuery(employee, request.employee > 0, request), offset, context.listPageSize(),
            [&](tolvarCursor<EmpMsg>& c) { writeMessageRow(con, c.currentOid(), c.currentRecord(), referred); });
  writeListEnd(con);
  writeOnlineRows(con, context.logins);
  writeListEnd(con);
}
