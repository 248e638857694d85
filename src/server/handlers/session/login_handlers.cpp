// Login, keep-alive and logout: the session of a connection and its row in
// the login list.
#include <string>

#include "db/cursor.h"
#include "db/query.h"
#include "server/database/first_run.h"
#include "server/handlers/session/connection_sessions.h"
#include "server/handlers/session/handler_context.h"
#include "server/handlers/session/local_time_text.h"
#include "server/handlers/session/login_turn.h"
#include "server/handlers/session/refused_login_line.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_employee.h"
#include "server/handlers/session/session_handlers.h"
#include "server/handlers/session/session_registry.h"
#include "shared/protocol/connection.h"
#include "shared/records/employee.h"
#include "shared/records/permissions.h"
#include "shared/wire/login_wire.h"

namespace {

bool accepts(const Employee& employee, const std::string& password, int32_t disk) {
  return hasPermission(employee.permission, permLogin) && employee.password == password &&
         (employee.hdsn == 0 || employee.hdsn == disk);
}

std::string heading(dbDatabase& db) {
  const std::optional<ServerSetup> setup = readServerSettings(db);
  return setup ? setup->heading : std::string();
}

// The connection's session becomes the employee's; a session it had before
// gives up its row.
void startSession(WWWconnection& con, SessionRegistry& logins, oid_t oid, const Employee& employee) {
  const SessionId session = logins.add(oid, employee.name, con.getPeer() ? con.getPeer() : "");
  if (const auto previous = bindSession(con, session, employee.password)) logins.remove(*previous);
  con.userData = oid;
}

// A session whose employee has been deleted or barred since ends at a login
// on its connection as at any other command, before any turn or check: its
// login road closes with its right.
bool sessionEndsHere(const WWWconnection& con) {
  if (!con.userData) return false;
  const bool revoked = !beginSessionCommand(con);
  dbDatabase::attachedDatabase().commit();
  return revoked;
}

}  // namespace

bool handleLogin(WWWconnection& con, HandlerContext& context) {
  if (!con.readMessage()) return true;  // the serve loop ends the connection
  // Should the command fail later, the failed-command log keeps the request
  // only up to the password.
  const LoginRequest request = readLoginRequest(con);
  if (sessionEndsHere(con)) return false;
  if (request.version != protocolVersion) {
    writeLoginReply(con, loginRefusal(loginReply::wrongVersion));
    return true;
  }

  LoginTurn turn(context.loginThrottle, con);
  if (!turn.waitForTurn()) return false;
  dbDatabase& db = dbDatabase::attachedDatabase();
  db.beginTransaction(dbSharedLock);
  dbQuery byId;
  byId.add("id = ").bind(request.id);
  dbCursor<Employee> rows;
  if (rows.select(byId) == 0) {
    turn.refused(std::nullopt);
    writeLoginReply(con, loginRefusal(loginReply::refused));
    return true;
  }
  const Employee& employee = rows.currentRecord();
  const oid_t oid = rows.currentOid();
  if (!accepts(employee, request.password, request.disk)) {
    context.log.append(refusedLoginLine(currentLocalTimeText(), request.id, con.getPeer()));
    turn.refused(oid);  // after the line: the next turn counts from the logged refusal
    writeLoginReply(con, loginRefusal(loginReply::refused));
    return true;
  }
  turn.accepted(oid);
  startSession(con, context.logins, oid, employee);
  writeLoginReply(con, {.status = oid, .employee = employee, .heading = heading(db)});
  return true;
}

bool handleKeepAlive(WWWconnection& con) {
  if (!con.readMessage()) return true;
  con.readString();
  return beginSessionCommand(con);
}

bool handleLogout(WWWconnection& con, HandlerContext& context) {
  bool hadSession = con.userData.has_value();
  con.userData.reset();
  if (const auto session = takeSession(con)) {
    context.logins.remove(*session);
    hadSession = true;
  }
  return !hadSession;
}
