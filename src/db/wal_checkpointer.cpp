#include "db/wal_checkpointer.h"

#include <sqlite3.h>

#include <iostream>

dbWalCheckpointer::dbWalCheckpointer(const std::string& fileName) {
  sqlite3* connection = nullptr;
  if (sqlite3_open_v2(fileName.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // Without its own connection the copy stays in the commits, as before.
    std::cerr << "dbWalCheckpointer: " << (connection ? sqlite3_errmsg(connection) : "out of memory") << std::endl;
    sqlite3_close(connection);
    return;
  }
  // A copy syncs the log and the file before the log is reused: the same
  // setting as every connection of the layer.
  sqlite3_exec(connection, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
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

int dbWalCheckpointer::committed(void* self, sqlite3*, const char*, int pagesInLog) {
  if (pagesInLog >= kPagesPerCheckpoint) {
    auto* checkpointer = static_cast<dbWalCheckpointer*>(self);
    {
      std::lock_guard lock(checkpointer->mutex_);
      checkpointer->due_ = true;
    }
    checkpointer->wake_.notify_one();
  }
  return SQLITE_OK;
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
    sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(connection);
}
