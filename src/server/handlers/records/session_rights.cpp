#include "server/handlers/records/session_rights.h"

#include "db/cursor.h"
#include "db/query.h"
#include "shared/protocol/connection.h"
#include "shared/records/emp_msg.h"
#include "shared/records/employee.h"

std::optional<oid_t> sessionEmployee(const WWWconnection& con) {
  if (!con.userData || *con.userData <= 0) return std::nullopt;
  return *con.userData;
}

bool sessionHasPermission(const WWWconnection& con, Permission bit) {
  const std::optional<oid_t> employee = sessionEmployee(con);
  if (!employee) return false;
  dbCursor<Employee> rows;
  return rows.at(dbReference<Employee>(*employee)) != nullptr && hasPermission(rows->permission, bit);
}

bool sessionSentMessage(const WWWconnection& con, const EmpMsg& message) {
  return !message.from.isNull() && sessionEmployee(con) == message.from.getOid();
}

bool sessionMaySeeMessage(const WWWconnection& con, const EmpMsg& message) {
  const std::optional<oid_t> employee = sessionEmployee(con);
  if (!employee) return false;
  return message.to.isNull() || message.to.getOid() == *employee || sessionSentMessage(con, message);
}
