#pragma once
// The employee a connection's session belongs to, and what the stored row of
// that employee allows now. Read inside the command's transaction, so a right
// taken away (or the employee deleted) counts from the next command on.
#include <cstdint>
#include <optional>

#include "db/reference.h"

class WWWconnection;

// The employee logged in on the connection, if any.
std::optional<oid_t> sessionEmployee(const WWWconnection& con);

// The stored permission mask of the session's employee; nothing when no one
// is logged in or the employee no longer exists.
std::optional<int32_t> sessionPermissions(const WWWconnection& con);

// True when the connection has a session whose employee has since been
// deleted, lost the login right or had its password changed by another
// session (connection_sessions.h). Such a session ends at its next command:
// nothing of that command is applied and the connection closes. (A
// connection without a session is the command table's concern.)
bool sessionRevoked(const WWWconnection& con);

// Begins the command's read-only transaction and checks the session in it:
// false when sessionRevoked, and the command must end the connection.
bool beginSessionCommand(const WWWconnection& con);
