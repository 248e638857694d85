#pragma once
// Copies committed pages from the write-ahead log into the database file on
// a thread of its own. SQLite would otherwise do it inside whichever commit
// fills the log, and that commit would then wait for the file to be synced
// to disk twice: with a large table and its indexes that was most of the
// time an insert took. A commit is durable once it is in the log, so moving
// the copy elsewhere changes what a commit costs, not what it keeps.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

class dbWalCheckpointer {
 public:
  // Starts the thread, with a connection of its own to the file.
  explicit dbWalCheckpointer(const std::string& fileName);
  // Stops the thread; what is left in the log is copied when the last
  // connection to the file closes, as SQLite always does.
  ~dbWalCheckpointer();
  dbWalCheckpointer(const dbWalCheckpointer&) = delete;
  dbWalCheckpointer& operator=(const dbWalCheckpointer&) = delete;

  // Makes the commits of a connection wake the thread once the log holds
  // enough pages, instead of copying them in the commit.
  void watch(sqlite3* connection);

  // The log size, in pages, from which a copy starts (SQLite's own default).
  static constexpr int kPagesPerCheckpoint = 1000;

 private:
  static int committed(void* self, sqlite3* connection, const char* database, int pagesInLog);
  void run(sqlite3* connection);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
