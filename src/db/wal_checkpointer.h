#pragma once
// Copies committed pages from the write-ahead log into the database file on
// a thread of its own. SQLite would otherwise do it inside whichever commit
// fills the log, and that commit would then wait for the file to be synced
// to disk: with a large table and its indexes that was most of the time an
// insert took. Each commit has synced the log already (see
// synchronousPragma), so moving the copy elsewhere changes what a commit
// costs, not what it keeps.
//
// Under a stream of commits the copy never catches up with the writers, and
// SQLite starts the log again from its beginning only once every page has
// been copied: the log would grow without end. So a commit that brings the
// log to its bound copies the rest itself and empties the log before the
// next writer may begin, and the file holds no more than the bound and one
// command's pages.
//
// A reader that holds an old snapshot (another program reading the file)
// keeps its pages in the log, and the log cannot be emptied until it ends.
// The emptying waits for the server's own readers, which end soon, and for
// another program's only briefly: a reader that holds on is left to it, and
// the log grows past its bound while it holds. The thread copies what the
// reader kept there once it has gone, and the next commit empties the rest.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

class dbWalCheckpointer {
 public:
  struct Settings {
    bool durableCommits = true;
    // The log's size at which a commit empties it.
    std::int64_t logBoundBytes = kDefaultLogBoundBytes;
    // The busy timeout the watched connections have otherwise.
    int busyTimeoutMs = 0;
    // How many read transactions the process's own connections have open:
    // those end soon, and the emptying waits for them longer than for
    // another program's.
    const std::atomic<int>* ownReadsOpen = nullptr;
  };
  static constexpr std::int64_t kDefaultLogBoundBytes = 64LL * 1024 * 1024;

  // Starts the thread, with a connection of its own to the file.
  dbWalCheckpointer(const std::string& fileName, const Settings& settings);
  // Stops the thread; what is left in the log is copied when the last
  // connection to the file closes, as SQLite always does.
  ~dbWalCheckpointer();
  dbWalCheckpointer(const dbWalCheckpointer&) = delete;
  dbWalCheckpointer& operator=(const dbWalCheckpointer&) = delete;

  // Makes the commits of a connection wake the thread once the log holds
  // enough pages, instead of copying them in the commit, and empty the log
  // once it reaches its bound. The commits of a watched connection must
  // hold the process's write lock, so that no other writer appends while
  // the log is emptied.
  void watch(sqlite3* connection);

  // The log size, in pages, from which a copy starts (SQLite's own default).
  static constexpr int kPagesPerCheckpoint = 1000;

 private:
  static int committed(void* self, sqlite3* connection, const char* database, int pagesInLog);
  bool emptyingIsDue() const;
  void wakeCopy();
  void tryEmptying(sqlite3* connection, int pagesInLog);
  void copy(sqlite3* connection);
  bool waitingForReader() const;
  void run(sqlite3* connection);

  Settings settings_;
  int boundPages_ = 0;

  // Set when a reader kept the emptying from finishing, with the log's size
  // and the time then: the log stays past its bound until the thread's copy
  // has gone beyond that size, which only happens once that reader has gone.
  std::atomic<bool> held_{false};
  std::atomic<int> heldAtPages_{0};
  std::atomic<std::chrono::steady_clock::time_point> heldSince_{};
  // How far into the log the thread's last copy got.
  std::atomic<int> copiedPages_{0};

  // Held by whichever copy runs: the thread's, or a commit's emptying.
  std::mutex copying_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
