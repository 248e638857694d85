/*
 * Answers the record commands' questions about the connection's employee. Each function asks
 * sessionEmployee or sessionPermissions afresh and combines the answer with the row in hand, so no
 * right is kept between calls. Only sessionEmployeeRef raises; the others answer false when no one
 * is logged in.
 */
#include "server/handlers/records/session_rights.h"

#include "db/cursor.h"
#include "db/exception.h"
#include "db/query.h"
#include "shared/protocol/connection.h"
#include "shared/records/emp_msg.h"
#include "shared/records/employee.h"
#include "shared/records/event.h"

dbReference<Employee> sessionEmployeeRef(const WWWconnection& con) {
  const std::optional<oid_t> employee = sessionEmployee(con);
  if (!employee) throw dbException(dbException::NoCurrentRecord, "no employee logged in to stamp the row with");
  return dbReference<Employee>(*employee);
}

bool sessionHasPermission(const WWWconnection& con, Permission bit) {
  const std::optional<int32_t> mask = sessionPermissions(con);
  return mask && hasPermission(*mask, bit);
}

bool sessionManagesEmployee(const WWWconnection& con, const Employee& row) {
  const std::optional<int32_t> mask = sessionPermissions(con);
  if (!mask || !hasPermission(*mask, permManageEmployees)) return false;
  // With the manage-employees permission, a session without the first administrator's bits gets
  // false for a first administrator's row and true for any other row, while a first
  // administrator's session gets true for every row.
  return !isFirstAdministrator(row.permission) || isFirstAdministrator(*mask);
}

bool sessionMaySeeSecrets(const WWWconnection& con, const Employee& row) {
  // The optional compares unequal to any oid when no one is logged in, so that case falls through
  // to the manager check, which is false too.
  return sessionEmployee(con) == row.oid || sessionManagesEmployee(con, row);
}

bool sessionMayChangeEvent(const WWWconnection& con, const Event& event) {
  const std::optional<oid_t> employee = sessionEmployee(con);
  if (employee && !event.employee.isNull() && event.employee.getOid() == *employee) return true;
  return sessionHasPermission(con, permChangeEvents);
}

bool sessionSentMessage(const WWWconnection& con, const EmpMsg& message) {
  return !message.from.isNull() && sessionEmployee(con) == message.from.getOid();
}

bool sessionMaySeeMessage(const WWWconnection& con, const EmpMsg& message) {
  const std::optional<oid_t> employee = sessionEmployee(con);
  if (!employee) return false;
  return message.to.isNull() || message.to.getOid() == *employee || sessionSentMessage(con, message);
}
