/*
 * Appends to a bounded line history under mutex_ and passes each line to the listener while
 * notifyMutex_ is held, so listener calls never overlap.
 */
#include "server/handlers/session/server_log.h"

void ServerLog::append(std::string line) {
  std::lock_guard notify(notifyMutex_);
  {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    if (lines_.size() > keptLines) lines_.pop_front();
  }
  if (listener_) listener_(line);
}

std::vector<std::string> ServerLog::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

void ServerLog::setListener(Listener listener) {
  std::lock_guard notify(notifyMutex_);
  listener_ = std::move(listener);
}

