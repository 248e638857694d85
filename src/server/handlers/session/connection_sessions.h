#pragma once
// Which login-list row belongs to which connection, and the password its
// employee logged in with. The connection's userData holds the employee's
// oid, which the other commands read; the row is found through here, so
// logout removes exactly the row its login made, even when the employee has
// been deleted since.
#include <optional>
#include <string>

#include "server/handlers/session/session_registry.h"

class WWWconnection;

// Makes the connection's session the given row, logged in with `password`;
// returns the row it had.
std::optional<SessionId> bindSession(const WWWconnection& con, SessionId session, std::string password);
// Forgets the connection's row and returns it.
std::optional<SessionId> takeSession(const WWWconnection& con);

// The session changed its own employee's password: it goes on with the new one.
void renewSessionPassword(const WWWconnection& con, std::string password);
// False when the connection's session logged in with another password than
// `stored`: someone else has changed it since. True without a session.
bool sessionPasswordIs(const WWWconnection& con, const std::string& stored);
