#pragma once
// One thread's SQLite connection with its open transaction and the
// statements it has prepared (kept for reuse: row operations run often).
#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "db/exception.h"
#include "db/work_deadline.h"

// The pragma that makes every commit reach the disk before it returns, or
// leaves the sync to the next copy of the log into the file.
const char* synchronousPragma(bool durableCommits);

class dbConnection {
 public:
  enum class Transaction { None, Read, Write };

  // Opens the file; failure raises dbException(DatabaseError). With durable
  // commits a commit is on disk when it returns.
  dbConnection(const std::string& fileName, bool readOnly, int busyTimeoutMs, bool durableCommits);
  ~dbConnection();
  dbConnection(const dbConnection&) = delete;
  dbConnection& operator=(const dbConnection&) = delete;

  sqlite3* handle() const { return handle_; }
  Transaction transaction = Transaction::None;
  // SQLite's count of rows changed on this connection when the open write
  // transaction began.
  int64_t changesBeforeWrite = 0;
  // The budget of the open transaction's work; past it the running
  // statement is interrupted and the next one is refused.
  dbWorkDeadline workDeadline;

  // Runs SQL without results; failure raises dbException(DatabaseError).
  void exec(const std::string& sql);
  // A prepared statement for this SQL, made once per connection. Past the
  // work deadline it raises instead: a command that loops over many small
  // statements stops as one long statement does.
  sqlite3_stmt* prepare(const std::string& sql);
  // Raises dbException(DatabaseError) once the work deadline has passed.
  void checkWorkDeadline() const;
  [[noreturn]] void fail(const std::string& what) const;

 private:
  sqlite3* handle_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Use of a cached statement: reset and cleared when the use ends, so no
// statement stays active across a commit.
class dbStatementUse {
 public:
  explicit dbStatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~dbStatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  dbStatementUse(const dbStatementUse&) = delete;
  dbStatementUse& operator=(const dbStatementUse&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};
