#include "db/wal_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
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

using Clock = std::chrono::steady_clock;

// How long an emptying waits for readers still on old pages: while the
// process's own read transactions are open, which end within a command;
// otherwise briefly, as another program may hold its snapshot for hours.
// Both are far shorter than a save may wait.
constexpr auto kOwnReaderWait = std::chrono::milliseconds(500);
constexpr auto kReaderGrace = std::chrono::milliseconds(20);
// After a reader kept an emptying from finishing, the next try comes no
// sooner than this, so that a program reading again and again costs the
// writers at most one wait in this time.
constexpr auto kRetryAfterHeld = std::chrono::milliseconds(250);
// How often the thread looks again whether a reader holding the log has gone.
constexpr auto kReaderPoll = std::chrono::milliseconds(10);

struct ReaderWait {
  Clock::time_point graceEnds;
  Clock::time_point ownReadsEnd;
  const std::atomic<int>* ownReadsOpen;
};

// Tries again every tenth of a millisecond until the wait is over. SQLite's
// own wait sleeps ever longer between tries, and a reader that begins its
// next transaction a few microseconds after its last one would hold its
// page of the log at every try.
int retryShortly(void* wait, int) {
  const auto& w = *static_cast<const ReaderWait*>(wait);
  const bool ownReading = w.ownReadsOpen && w.ownReadsOpen->load() > 0;
  if (Clock::now() >= (ownReading ? w.ownReadsEnd : w.graceEnds)) return 0;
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
  if (pagesInLog < checkpointer->boundPages_) {
    // A log SQLite started again by itself, once copied whole, is free.
    checkpointer->held_ = false;
    if (pagesInLog >= kPagesPerCheckpoint) checkpointer->wakeCopy();
  } else if (checkpointer->emptyingIsDue()) {
    checkpointer->tryEmptying(connection, pagesInLog);
  }
  return SQLITE_OK;
}

bool dbWalCheckpointer::emptyingIsDue() const {
  // After a reader held the log, the thread copies what the reader kept
  // there once it has gone; the commit then has only what came since.
  return !held_ || (!waitingForReader() && Clock::now() - heldSince_.load() >= kRetryAfterHeld);
}

bool dbWalCheckpointer::waitingForReader() const { return held_ && copiedPages_ < heldAtPages_; }

void dbWalCheckpointer::wakeCopy() {
  {
    std::lock_guard lock(mutex_);
    due_ = true;
  }
  wake_.notify_one();
}

void dbWalCheckpointer::tryEmptying(sqlite3* connection, int pagesInLog) {
  // The committing thread still holds the process's write lock: no writer of
  // ours can append meanwhile. A copy of the thread's own is let finish (one
  // copy at a time: SQLite refuses a second at once instead of waiting)
  // while the log is within its bound; after a reader held it, the thread's
  // copy may be far longer, and a later commit empties the log instead.
  std::unique_lock oneCopy(copying_, std::defer_lock);
  if (!held_)
    oneCopy.lock();
  else if (!oneCopy.try_lock())
    return;
  // A reader that outlasts the wait keeps the log past its bound.
  const auto now = Clock::now();
  ReaderWait wait{now + kReaderGrace, now + kOwnReaderWait, settings_.ownReadsOpen};
  sqlite3_busy_handler(connection, retryShortly, &wait);
  int logged = 0, copied = 0;
  const int result = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logged, &copied);
  sqlite3_busy_timeout(connection, settings_.busyTimeoutMs);
  if (result == SQLITE_OK) {
    held_ = false;
    return;
  }
  copiedPages_ = std::max(copied, 0);
  heldAtPages_ = pagesInLog;
  heldSince_ = Clock::now();
  held_ = true;
  wakeCopy();
}

void dbWalCheckpointer::copy(sqlite3* connection) {
  // Passive: copies what no reader still needs and never waits for the
  // writers, who go on appending to the log meanwhile.
  std::lock_guard oneCopy(copying_);
  int logged = 0, copied = 0;
  if (sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK)
    copiedPages_ = copied;
}

void dbWalCheckpointer::run(sqlite3* connection) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // While a reader holds the log no commit wakes the thread: it looks
    // again now and then until the reader has gone.
    if (waitingForReader())
      wake_.wait_for(lock, kReaderPoll, [this] { return stopping_; });
    else
      wake_.wait(lock, [this] { return due_ || stopping_; });
    if (stopping_) break;
    due_ = false;
    lock.unlock();
    copy(connection);
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(connection);
}
