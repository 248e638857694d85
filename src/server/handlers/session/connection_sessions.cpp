#include "server/handlers/session/connection_sessions.h"

#include <mutex>
#include <unordered_map>

namespace {

// Connection slots are reused, but the end-of-connection logout always
// takes a slot's entry before the slot serves its next client.
struct Sessions {
  std::mutex mutex;
  std::unordered_map<const WWWconnection*, SessionId> byConnection;
};

Sessions& sessions() {
  static Sessions all;
  return all;
}

}  // namespace

std::optional<SessionId> bindSession(const WWWconnection& con, SessionId session) {
  Sessions& all = sessions();
  std::lock_guard lock(all.mutex);
  auto [entry, added] = all.byConnection.try_emplace(&con, session);
  if (added) return std::nullopt;
  const SessionId previous = entry->second;
  entry->second = session;
  return previous;
}

std::optional<SessionId> takeSession(const WWWconnection& con) {
  Sessions& all = sessions();
  std::lock_guard lock(all.mutex);
  const auto entry = all.byConnection.find(&con);
  if (entry == all.byConnection.end()) return std::nullopt;
  const SessionId session = entry->second;
  all.byConnection.erase(entry);
  return session;
}
