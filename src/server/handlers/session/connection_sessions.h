#pragma once
// Which login-list row belongs to which connection. The connection's
// userData holds the employee's oid, which the other commands read; the row
// is found through here, so logout removes exactly the row its login made,
// even when the employee has been deleted since.
#include <optional>

#include "server/handlers/session/session_registry.h"

class WWWconnection;

// Makes the connection's session the given row; returns the row it had.
std::optional<SessionId> bindSession(const WWWconnection& con, SessionId session);
// Forgets the connection's row and returns it.
std::optional<SessionId> takeSession(const WWWconnection& con);
