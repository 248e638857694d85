#include "server/handlers/records/emp_msg_check.h"

#include "db/cursor.h"
#include "db/query.h"
#include "server/handlers/records/session_rights.h"
#include "server/handlers/records/stored_row_lookup.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/emp_msg.h"
#include "shared/records/employee.h"

// Only the session's own count is answered; any other employee reads as one
// that does not exist.
void checkNewMessages(oid_t employee, WWWconnection& con) {
  dbCursor<Employee> employees;
  if (sessionEmployee(con) != employee || !selectByOid(employees, employee))
    return con.writeInt32(reply::refused);
  dbQuery newMessages;
  newMessages.add("transDate.stamp > ").bind(employees->messageDate.stamp)
      .add(" and (to = null or to = ").bind(employee).add(")");
  dbCursor<EmpMsg> messages;
  con.writeInt32(messages.select(newMessages));
}
