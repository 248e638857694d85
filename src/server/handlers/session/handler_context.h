#pragma once
// What the command handlers share besides the database: the login list, the
// server log, the pace of refused logins per address, and the number of rows
// a paged list carries per reply. The
// program makes one and hands it to its command table (makeCommandTable); a
// test makes its own, so no handler reaches for a process global.
#include <atomic>
#include <cstdint>

#include "server/handlers/session/login_throttle.h"

class ServerLog;
class SessionRegistry;

inline constexpr int32_t defaultListPageSize = 32;

class HandlerContext {
 public:
  HandlerContext(SessionRegistry& logins, ServerLog& log) : logins(logins), log(log) {}
  HandlerContext(const HandlerContext&) = delete;
  HandlerContext& operator=(const HandlerContext&) = delete;

  SessionRegistry& logins;
  ServerLog& log;
  LoginThrottle loginThrottle;

  // 32 until the server window loads its settings, then whatever they hold.
  // Set on the window's thread; every list request reads it afresh.
  int32_t listPageSize() const { return listPageSize_.load(std::memory_order_relaxed); }
  void setListPageSize(int32_t rows) { listPageSize_.store(rows, std::memory_order_relaxed); }

 private:
  std::atomic<int32_t> listPageSize_{defaultListPageSize};
};
