#include "server/handlers/session/session_employee.h"

#include "db/cursor.h"
#include "db/database.h"
#include "server/handlers/session/connection_sessions.h"
#include "shared/protocol/connection.h"
#include "shared/records/employee.h"
#include "shared/records/permissions.h"

std::optional<oid_t> sessionEmployee(const WWWconnection& con) {
  if (!con.userData || *con.userData <= 0) return std::nullopt;
  return *con.userData;
}

namespace {

// The session's employee as stored now; nothing without a session, or once
// the employee has been deleted.
std::optional<Employee> storedSessionEmployee(const WWWconnection& con) {
  const std::optional<oid_t> employee = sessionEmployee(con);
  if (!employee) return std::nullopt;
  dbCursor<Employee> rows;
  if (rows.at(dbReference<Employee>(*employee)) == nullptr) return std::nullopt;
  return rows.currentRecord();
}

}  // namespace

std::optional<int32_t> sessionPermissions(const WWWconnection& con) {
  const std::optional<Employee> employee = storedSessionEmployee(con);
  if (!employee) return std::nullopt;
  return employee->permission;
}

bool beginSessionCommand(const WWWconnection& con) {
  dbDatabase::attachedDatabase().beginTransaction(dbSharedLock);
  return !sessionRevoked(con);
}

bool sessionRevoked(const WWWconnection& con) {
  if (!con.userData) return false;
  const std::optional<Employee> employee = storedSessionEmployee(con);
  return !employee || !hasPermission(employee->permission, permLogin) || !sessionPasswordIs(con, employee->password);
}
