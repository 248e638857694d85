#pragma once
// Who is asking: the employee logged in on the connection and what the
// stored row of that employee allows now (rights taken away during a
// session count at once).
#include <cstdint>
#include <optional>

#include "db/reference.h"
#include "server/handlers/session/session_employee.h"
#include "shared/records/permissions.h"

class WWWconnection;
struct EmpMsg;
struct Employee;
struct Event;

// The session's employee as a reference, for the fields the server stamps
// (who created or changed a row, who noted an event). Raises dbException
// without one, so the command changes nothing.
dbReference<Employee> sessionEmployeeRef(const WWWconnection& con);

// True when the connection's employee exists and holds the permission.
bool sessionHasPermission(const WWWconnection& con, Permission bit);

// True when the session may change the employee's row as the employee list
// does: its employee manages employees, and the row is not the first
// administrator's unless its employee is a first administrator too.
bool sessionManagesEmployee(const WWWconnection& con, const Employee& row);

// True when the employee's password and drive may be shown to the session:
// the row is its own, or one it manages. With both, a scripted client logs
// in as that employee from any PC.
bool sessionMaySeeSecrets(const WWWconnection& con, const Employee& row);

// True when the event is the session employee's own, or the employee holds
// the right to change others' events. An event that names no one, or an
// employee since deleted, is another's.
bool sessionMayChangeEvent(const WWWconnection& con, const Event& event);

// True when the message names a sender and the connection's employee is it.
bool sessionSentMessage(const WWWconnection& con, const EmpMsg& message);

// True when the connection's employee may read the message at all, as the
// message list shows it: they sent it, it is addressed to them, or it is
// addressed to everybody.
bool sessionMaySeeMessage(const WWWconnection& con, const EmpMsg& message);

// Whether the session may read a stored row at all. A row it may not read is
// answered as one that does not exist, so counting oids finds nothing. Only
// messages are private; every other table is shared by the agency.
template <class T>
bool sessionMayRead(const WWWconnection&, const T&) { return true; }
inline bool sessionMayRead(const WWWconnection& con, const EmpMsg& message) {
  return sessionMaySeeMessage(con, message);
}
