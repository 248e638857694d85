#include "db/sqlite_connection.h"

#include "db/big5_like.h"
#include "db/text_index.h"

namespace {

// SQLite counts every allocation under one process-wide mutex unless told
// not to; with a connection per worker that mutex serialises the workers.
// It only takes effect before the library's first use, which is the first
// connection here: later calls are refused by SQLite and change nothing.
void configureLibraryOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

// Read the file through a shared mapping rather than copying each page into
// every connection's own cache: the workers then share one copy, and a page
// read costs no system call.
constexpr const char* kMapSizePragma = "PRAGMA mmap_size=1073741824";

// A log that grew under a stream of writes is cut back to this size when
// SQLite starts it again from its beginning, instead of keeping its largest size.
constexpr const char* kLogSizeLimitPragma = "PRAGMA journal_size_limit=67108864";

// SQLite calls the progress handler every this many steps of a statement;
// a step is far shorter than a clock read, so not every step asks.
constexpr int kStepsPerProgressCall = 1000;

int interruptPastDeadline(void* deadline) { return static_cast<const dbWorkDeadline*>(deadline)->passed() ? 1 : 0; }

}  // namespace

const char* synchronousPragma(bool durableCommits) {
  // In WAL mode FULL syncs the log at every commit, so a commit that has
  // returned survives a power cut; NORMAL leaves the sync to the next copy
  // of the log into the file, and a power cut may take back what came since.
  return durableCommits ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
}

dbConnection::dbConnection(const std::string& fileName, bool readOnly, int busyTimeoutMs, bool durableCommits) {
  configureLibraryOnce();
  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(fileName.c_str(), &handle_, flags, nullptr) != SQLITE_OK) {
    std::string message = "cannot open " + fileName + ": " + (handle_ ? sqlite3_errmsg(handle_) : "out of memory");
    sqlite3_close(handle_);
    throw dbException(dbException::DatabaseError, message);
  }
  sqlite3_busy_timeout(handle_, busyTimeoutMs);
  sqlite3_progress_handler(handle_, kStepsPerProgressCall, interruptPastDeadline, &workDeadline);
  if (!registerBig5Like(handle_, workDeadline) || !registerTextIndexWords(handle_)) {
    sqlite3_close(handle_);
    throw dbException(dbException::DatabaseError, "cannot register the like function or the word index");
  }
  try {
    exec(synchronousPragma(durableCommits));
    exec(kLogSizeLimitPragma);
    exec(kMapSizePragma);
    // A write that fires triggers (the word index's) keeps a journal of its
    // own statement: in memory, instead of a file created and removed each
    // time. Nothing durable is kept there.
    exec("PRAGMA temp_store=MEMORY");
  } catch (...) {
    sqlite3_close(handle_);
    throw;
  }
}

dbConnection::~dbConnection() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(handle_);
}

void dbConnection::fail(const std::string& what) const {
  throw dbException(dbException::DatabaseError, what + ": " + sqlite3_errmsg(handle_));
}

void dbConnection::exec(const std::string& sql) {
  if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
}

void dbConnection::checkWorkDeadline() const {
  if (workDeadline.passed())
    throw dbException(dbException::DatabaseError, "interrupted: the command's time for database work ran out");
}

sqlite3_stmt* dbConnection::prepare(const std::string& sql) {
  checkWorkDeadline();
  auto found = statements_.find(sql);
  if (found != statements_.end()) return found->second;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(handle_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    fail(sql);
  }
  statements_.emplace(sql, stmt);
  return stmt;
}
