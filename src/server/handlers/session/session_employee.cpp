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

// Positions `rows` on the session's employee as stored now and returns it
// there, uncopied: the session check runs on every command. Null without a
// session, or once the employee has been deleted.
const Employee* storedSessionEmployee(const WWWconnection& con, dbCursor<Employee>& rows) {
  const std::optional<oid_t> employee = sessionEmployee(con);
  if (!employee) return nullptr;
  return rows.at(dbReference<Employee>(*employee));
}

}  // namespace

std::optional<int32_t> sessionPermissions(const WWWconnection& con) {
  dbCursor<Employee> rows;
  const Employee* employee = storedSessionEmployee(con, rows);
  if (!employee) return std::nullopt;
  return employee->permission;
}

bool beginSessionCommand(const WWWconnection& con) {
  dbDatabase::attachedDatabase().beginTransaction(dbSharedLock);
  return !sessionRevoked(con);
}

bool sessionRevoked(const WWWconnection& con) {
  if (!con.userData) return false;
  dbCursor<Employee> rows;
  const Employee* employee = storedSessionEmployee(con, rows);
  return !employee || !hasPermission(employee->permission, permLogin) || !sessionPasswordIs(con, employee->password);
}
