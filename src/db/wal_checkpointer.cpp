#include "db/wal_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <iostream>

#include "db/sqlite_connection.h"

namespace {

int pageSizeOf(sqlite3* connection) {
  int size = 4096;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(connection, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    size = std::max(512, sqlite3_column_int(stmt, 0));
  sqlite3_finalize(stmt);
  return size;
}

// Waits for readers by trying again every tenth of a millisecond until a
// deadline. SQLite's own wait sleeps ever longer between tries, and a reader
// that begins its next transaction a few microseconds after its last one
// would hold its page of the log at every try.
int retryShortly(void* deadline, int) {
  if (std::chrono::steady_clock::now() >= *static_cast<std::chrono::steady_clock::time_point*>(deadline)) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(100));
  return 1;
}

}  // namespace

dbWalCheckpointer::dbWalCheckpointer(const std::string& fileName, const Settings& settings) : settings_(settings) {
  sqlite3* connection = nullptr;
  if (sqlite3_open_v2(fileName.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // Without its own connection the copy stays in the commits, as before.
    std::cerr << "dbWalCheckpointer: " << (connection ? sqlite3_errmsg(connection) : "out of memory") << std::endl;
    sqlite3_close(connection);
    return;
  }
  sqlite3_exec(connection, synchronousPragma(settings_.durableCommits), nullptr, nullptr, nullptr);
  const std::int64_t pages = settings_.logBoundBytes / pageSizeOf(connection);
  boundPages_ = static_cast<int>(std::clamp<std::int64_t>(pages, kPagesPerCheckpoint, INT32_MAX));
  nextEmptyingAt_ = boundPages_;
  thread_ = std::thread([this, connection] { run(connection); });
}

dbWalCheckpointer::~dbWalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void dbWalCheckpointer::watch(sqlite3* connection) {
  // Without the thread, SQLite's own copy inside the commits stays.
  if (thread_.joinable()) sqlite3_wal_hook(connection, committed, this);
}

int dbWalCheckpointer::committed(void* self, sqlite3* connection, const char*, int pagesInLog) {
  auto* checkpointer = static_cast<dbWalCheckpointer*>(self);
  if (pagesInLog >= checkpointer->nextEmptyingAt_)
    checkpointer->emptyLog(connection, pagesInLog);
  else if (pagesInLog >= kPagesPerCheckpoint)
    checkpointer->wakeCopy();
  return SQLITE_OK;
}

void dbWalCheckpointer::wakeCopy() {
  {
    std::lock_guard lock(mutex_);
    due_ = true;
  }
  wake_.notify_one();
}

void dbWalCheckpointer::emptyLog(sqlite3* connection, int pagesInLog) {
  // The committing thread still holds the process's write lock: no writer of
  // ours can append meanwhile. A copy of the thread's own is let finish (one
  // copy at a time: SQLite refuses a second at once instead of waiting).
  // Readers on old pages are waited for, but not for long: a reader outside
  // the server may hold its snapshot for hours.
  std::lock_guard oneCopy(copying_);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.readerWaitMs);
  sqlite3_busy_handler(connection, retryShortly, &deadline);
  const int result = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(connection, settings_.busyTimeoutMs);
  nextEmptyingAt_ = result == SQLITE_OK ? boundPages_ : pagesInLog + kPagesPerCheckpoint;
}

void dbWalCheckpointer::run(sqlite3* connection) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return due_ || stopping_; });
    if (stopping_) break;
    due_ = false;
    lock.unlock();
    // Passive: copies what no reader still needs and never waits for the
    // writers, who go on appending to the log meanwhile.
    {
      std::lock_guard oneCopy(copying_);
      sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(connection);
}
