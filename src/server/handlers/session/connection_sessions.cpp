/*
 * Binds each connection, keyed by its address, to the login-list row it logged in with and that
 * login's password, in one map under one mutex. A login binds the row and gets back any row the
 * connection held before. The end of a connection takes the entry away. A password change rewrites
 * the stored password in place, and each command compares against it. Every call holds the lock
 * only for its own lookup.
 */
#include "server/handlers/session/connection_sessions.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

struct BoundSession {
  SessionId session;
  std::string password;
};

// Connection slots are reused, but the end-of-connection logout always
// takes a slot's entry before the slot serves its next client.
struct Sessions {
  std::mutex mutex;
  std::unordered_map<const WWWconnection*, BoundSession> byConnection;
};

Sessions& sessions() {
  static Sessions all;
  return all;
}

}  // namespace

std::optional<SessionId> bindSession(const WWWconnection& con, SessionId session, std::string password) {
  Sessions& all = sessions();
  std::lock_guard lock(all.mutex);
  BoundSession bound{session, std::move(password)};
  // try_emplace copies `bound` only when the connection has no entry. Otherwise the entry is
  // overwritten and its old row is returned, so the caller can drop it from the login list.
  auto [entry, added] = all.byConnection.try_emplace(&con, bound);
  if (added) return std::nullopt;
  const SessionId previous = entry->second.session;
  entry->second = std::move(bound);
  return previous;
}

std::optional<SessionId> takeSession(const WWWconnection& con) {
  Sessions& all = sessions();
  std::lock_guard lock(all.mutex);
  const auto entry = all.byConnection.find(&con);
  if (entry == all.byConnection.end()) return std::nullopt;
  const SessionId session = entry->second.session;
  all.byConnection.erase(entry);
  return session;
}

void renewSessionPassword(const WWWconnection& con, std::string password) {
  Sessions& all = sessions();
  std::lock_guard lock(all.mutex);
  const auto entry = all.byConnection.find(&con);
  if (entry != all.byConnection.end()) entry->second.password = std::move(password);
}

bool sessionPasswordIs(const WWWconnection& con, const std::string& stored) {
  Sessions& all = sessions();
  std::lock_guard lock(all.mutex);
  const auto entry = all.byConnection.find(&con);
  // With no entry the check passes: a connection without a session has no password to compare.
  return entry == all.byConnection.end() || entry->second.password == stored;
}
