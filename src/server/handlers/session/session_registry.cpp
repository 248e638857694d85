/*
 * Keeps the login rows under mutex_ and reports each add or remove to the listener after mutex_ is
 * released but while notifyMutex_ is still held. A listener can therefore read the registry, and
 * changes reach it one at a time in serial order.
 */
#include "server/handlers/session/session_registry.h"

#include <algorithm>

#include "server/handlers/session/local_time_text.h"

SessionId SessionRegistry::add(int32_t employee, std::string name, std::string peer) {
  std::lock_guard notify(notifyMutex_);
  SessionChange change{SessionChange::Added, {}, 0, 0};
  {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and only go up, so none is given twice.
    LoginRow row{nextSession_++, employee, currentLocalTimeText(), std::move(name), std::move(peer)};
    rows_.push_back(row);
    change.row = std::move(row);
    change.total = rows_.size();
    change.serial = ++changes_;
  }
  report(change);
  return change.row.session;
}

bool SessionRegistry::remove(SessionId session) {
  std::lock_guard notify(notifyMutex_);
  SessionChange change{SessionChange::Removed, {}, 0, 0};
  {
    std::lock_guard lock(mutex_);
    const auto row = std::find_if(rows_.begin(), rows_.end(),
                                  [session](const LoginRow& r) { return r.session == session; });
    // An unknown id changes nothing: no serial is used and the listener is not called.
    if (row == rows_.end()) return false;
    // The row is moved out for the report before its slot is erased.
    change.row = std::move(*row);
    rows_.erase(row);
    change.total = rows_.size();
    change.serial = ++changes_;
  }
  report(change);
  return true;
}

void SessionRegistry::report(const SessionChange& change) {
  if (listener_) listener_(change);
}

std::vector<LoginRow> SessionRegistry::snapshot() const {
  std::lock_guard lock(mutex_);
  return rows_;
}

std::size_t SessionRegistry::count() const {
  std::lock_guard lock(mutex_);
  return rows_.size();
}

uint64_t SessionRegistry::changeCount() const {
  std::lock_guard lock(mutex_);
  return changes_;
}

void SessionRegistry::setListener(Listener listener) {
  std::lock_guard notify(notifyMutex_);
  listener_ = std::move(listener);
}

std::string totalLoginText(std::size_t count) { return "總登入: " + std::to_string(count); }
