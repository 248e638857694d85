#include "db/database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "db/planner_statistics.h"
#include "db/sqlite_connection.h"
#include "db/table_storage.h"
#include "db/text_index.h"
#include "db/wal_checkpointer.h"

namespace {
// Each open of any database gets a new serial, so a thread's cached
// connection of an earlier open is never taken for a later one.
std::atomic<uint64_t> openSerials{0};

struct ThreadCache {
  const void* impl = nullptr;
  uint64_t serial = 0;
  dbConnection* connection = nullptr;
};
thread_local ThreadCache threadCache;
thread_local dbDatabase* threadLastDatabase = nullptr;
}  // namespace

struct dbDatabase::Impl {
  dbAccessType access = dbAllAccess;
  std::string fileName;
  std::atomic<bool> open{false};
  std::atomic<uint64_t> serial{0};
  int processCount = 0;
  int lockFd = -1;
  int waitLockSeconds = -1;
  // A commit is on disk when it returns (a commit delay of 0), or its sync
  // may wait for the next copy of the log.
  bool durableCommits = true;
  bool refusedAsNewer = false;
  std::int64_t logBoundBytes = dbWalCheckpointer::kDefaultLogBoundBytes;

  std::mutex connectionsMutex;
  std::unordered_map<std::thread::id, std::unique_ptr<dbConnection>> connections;

  // The process's write lock: one writing transaction at a time. Not a
  // std::mutex, because close() may have to release it for another thread.
  std::mutex writeMutex;
  std::condition_variable writeFreed;
  bool writeHeld = false;

  // Set while the file is open for writing by this process alone.
  std::unique_ptr<dbWalCheckpointer> checkpointer;
  // The read transactions open on this process's connections.
  std::atomic<int> readsOpen{0};

  std::mutex storageMutex;
  std::unordered_map<const dbTableDescriptor*, std::unique_ptr<dbTableStorage>> storages;

  int busyTimeoutMs() const {
    return waitLockSeconds < 0 || waitLockSeconds > INT_MAX / 1000 ? INT_MAX : waitLockSeconds * 1000;
  }

  dbConnection* currentConnection() {
    if (threadCache.impl == this && threadCache.serial == serial.load()) return threadCache.connection;
    std::lock_guard lock(connectionsMutex);
    auto found = connections.find(std::this_thread::get_id());
    if (found == connections.end()) return nullptr;
    threadCache = ThreadCache{this, serial.load(), found->second.get()};
    return found->second.get();
  }

  dbConnection& attachCurrent() {
    if (!open) throw dbException(dbException::NotAttached, "the database is not open");
    if (dbConnection* c = currentConnection()) return *c;
    auto connection = std::make_unique<dbConnection>(fileName, access == dbReadOnly, busyTimeoutMs(), durableCommits);
    dbConnection* raw = connection.get();
    if (checkpointer) checkpointer->watch(raw->handle());
    std::lock_guard lock(connectionsMutex);
    connections[std::this_thread::get_id()] = std::move(connection);
    threadCache = ThreadCache{this, serial.load(), raw};
    return *raw;
  }

  void takeWriteLock() {
    std::unique_lock lock(writeMutex);
    auto free = [this] { return !writeHeld; };
    if (waitLockSeconds < 0) {
      writeFreed.wait(lock, free);
    } else if (!writeFreed.wait_for(lock, std::chrono::seconds(waitLockSeconds), free)) {
      throw dbException(dbException::LockError, "timed out waiting for the write lock");
    }
    writeHeld = true;
  }

  void releaseWriteLock() {
    {
      std::lock_guard lock(writeMutex);
      writeHeld = false;
    }
    writeFreed.notify_one();
  }

  // Marks a connection's transaction as over; the write lock goes with it.
  void transactionEnded(dbConnection& c) {
    const auto ended = c.transaction;
    c.transaction = dbConnection::Transaction::None;
    if (ended == dbConnection::Transaction::Write) releaseWriteLock();
    if (ended == dbConnection::Transaction::Read) --readsOpen;
  }

  // Ends a connection's transaction with sql, whatever SQLite answers.
  void endTransaction(dbConnection& c, const char* sql) {
    c.workDeadline.stop();
    sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr);
    transactionEnded(c);
  }

  const dbTableStorage& storage(const dbTableDescriptor& table) {
    std::lock_guard lock(storageMutex);
    auto& entry = storages[&table];
    if (!entry) entry = std::make_unique<dbTableStorage>(table);
    return *entry;
  }

  // Another process holding the file is seen by its lock on the file. A
  // flock of its own descriptor, opened before SQLite opens the file and
  // closed only after SQLite has closed it: closing any descriptor of the
  // file drops every POSIX lock the process holds on it, SQLite's included.
  bool lockFile() {
    lockFd = ::open(fileName.c_str(), (access == dbReadOnly ? O_RDONLY : O_RDWR | O_CREAT) | O_CLOEXEC, 0644);
    if (lockFd < 0) return false;
    processCount = flock(lockFd, LOCK_EX | LOCK_NB) == 0 ? 1 : 2;
    return true;
  }

  // SQLite chooses how to run a query from what it knows of the tables'
  // sizes and of how many rows an index value selects; without it, every
  // table looks alike, and a condition on a referred row (a building's name)
  // scans the large table instead of starting from the few matching rows.
  // Sampled at every open and again as the file grows; only by the process
  // that writes the file alone.
  std::optional<dbPlannerStatistics> statistics;

  static int storedLayoutVersion(dbConnection& c) {
    dbStatementUse use(c.prepare("PRAGMA user_version"));
    return sqlite3_step(use.get()) == SQLITE_ROW ? sqlite3_column_int(use.get(), 0) : 0;
  }

  // A file a later version has laid out anew would be read wrong and refuse
  // every save: it is refused before anything writes to it, the switch to
  // the write-ahead log included, so it stays as that version left it.
  void refuseNewerLayout(dbConnection& c) {
    if (const int stored = storedLayoutVersion(c); stored > dbDatabase::layoutVersion) {
      refusedAsNewer = true;
      throw dbException(dbException::DatabaseError,
                        fileName + " was written by a newer version of the program (layout " +
                            std::to_string(stored) + "; this version knows up to " +
                            std::to_string(dbDatabase::layoutVersion) + ")");
    }
  }

  void createSchema(dbConnection& c) {
    refuseNewerLayout(c);
    c.exec("PRAGMA journal_mode=WAL");
    c.exec("BEGIN IMMEDIATE");
    try {
      const auto& tables = dbTableDescriptor::registered();
      for (const auto* t : tables) storage(*t).createOrUpgrade(c);
      for (const auto* t : tables) dbCreateTextIndex(c, *t);
      dbCreateOidSequence(c, tables);
      statistics.emplace().sample(c);
      c.exec("PRAGMA user_version=" + std::to_string(dbDatabase::layoutVersion));
      c.exec("COMMIT");
    } catch (...) {
      sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  void closeAll() {
    open = false;
    serial = ++openSerials;
    checkpointer.reset();
    statistics.reset();
    std::lock_guard lock(connectionsMutex);
    for (auto& [id, c] : connections)
      if (c->transaction != dbConnection::Transaction::None) endTransaction(*c, "ROLLBACK");
    connections.clear();
    if (lockFd >= 0) ::close(lockFd);  // after SQLite's own descriptors are closed
    lockFd = -1;
    processCount = 0;
    std::lock_guard writeLock(writeMutex);
    writeHeld = false;
  }
};

dbDatabase::dbDatabase(dbAccessType access, std::size_t, std::size_t, std::size_t, int) : impl_(std::make_unique<Impl>()) {
  impl_->access = access;
}

dbDatabase::~dbDatabase() { close(); }

bool dbDatabase::open(const char* dbName, const char* fileName, int waitLockTimeout, unsigned commitDelay) {
  close();
  Impl& d = *impl_;
  std::string name = fileName ? fileName : std::string(dbName ? dbName : "database") + ".db";
  // Threads attach later: their connections must find the same file even if
  // the working folder changed meanwhile.
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(name, error);
  d.fileName = error ? name : absolute.string();
  d.waitLockSeconds = waitLockTimeout;
  d.durableCommits = commitDelay == 0;
  d.refusedAsNewer = false;
  if (!d.lockFile()) {
    std::cerr << "dbDatabase::open: cannot open " << d.fileName << std::endl;
    return false;
  }
  d.serial = ++openSerials;
  d.open = true;
  try {
    dbConnection& c = d.attachCurrent();
    threadLastDatabase = this;
    // A second process only looks: it must not change what the first one uses.
    if (d.processCount == 1 && d.access != dbReadOnly) {
      d.createSchema(c);
      d.checkpointer = std::make_unique<dbWalCheckpointer>(
          d.fileName, dbWalCheckpointer::Settings{.durableCommits = d.durableCommits,
                                                  .logBoundBytes = d.logBoundBytes,
                                                  .busyTimeoutMs = d.busyTimeoutMs(),
                                                  .ownReadsOpen = &d.readsOpen});
      d.checkpointer->watch(c.handle());
    }
  } catch (const dbException& e) {
    std::cerr << "dbDatabase::open: " << e.getMsg() << std::endl;
    d.closeAll();
    return false;
  }
  return true;
}

void dbDatabase::close() {
  if (impl_->open || impl_->lockFd >= 0) impl_->closeAll();
}

bool dbDatabase::isOpen() const { return impl_->open; }
const std::string& dbDatabase::getFileName() const { return impl_->fileName; }
int dbDatabase::processCount() const { return impl_->processCount; }
bool dbDatabase::writtenByNewerVersion() const { return impl_->refusedAsNewer; }

void dbDatabase::attach() {
  impl_->attachCurrent();
  threadLastDatabase = this;
}

void dbDatabase::detach() {
  Impl& d = *impl_;
  dbConnection* c = d.currentConnection();
  if (c && c->transaction != dbConnection::Transaction::None) d.endTransaction(*c, "ROLLBACK");
  if (threadCache.impl == &d) threadCache = ThreadCache{};
  if (threadLastDatabase == this) threadLastDatabase = nullptr;
  if (c) {
    std::lock_guard lock(d.connectionsMutex);
    d.connections.erase(std::this_thread::get_id());
  }
}

dbDatabase& dbDatabase::attachedDatabase() {
  if (!threadLastDatabase) throw dbException(dbException::NotAttached, "the thread has no database");
  return *threadLastDatabase;
}

void dbDatabase::setLogBound(std::int64_t bytes) { impl_->logBoundBytes = bytes; }

void dbDatabase::setWorkTimeLimit(std::chrono::milliseconds limit) {
  impl_->attachCurrent().workDeadline.setLimit(limit);
}

void dbDatabase::beginTransaction(dbLockType type) {
  Impl& d = *impl_;
  dbConnection& c = d.attachCurrent();
  threadLastDatabase = this;
  using T = dbConnection::Transaction;
  if (c.transaction == T::Write) return;
  if (type == dbSharedLock) {
    if (c.transaction == T::None) {
      c.exec("BEGIN DEFERRED");
      c.transaction = T::Read;
      ++d.readsOpen;
      c.workDeadline.start();
    }
    return;
  }
  // Upgrading a read transaction could deadlock against another reader that
  // upgrades too; a transaction that may write must say so before it reads.
  if (c.transaction == T::Read)
    throw dbException(dbException::ReadOnlyTransaction, "a read-only transaction cannot begin writing");
  if (d.access == dbReadOnly) throw dbException(dbException::ReadOnlyTransaction, "the database is read only");
  d.takeWriteLock();
  try {
    c.exec("BEGIN IMMEDIATE");
  } catch (const dbException& e) {
    d.releaseWriteLock();
    throw dbException(dbException::LockError, e.getMsg());
  }
  c.transaction = T::Write;
  c.changesBeforeWrite = sqlite3_total_changes64(c.handle());
  // The budget counts from here: waiting for another writer is not work.
  c.workDeadline.start();
}

void dbDatabase::commit() {
  Impl& d = *impl_;
  dbConnection* c = d.currentConnection();
  if (!c || c->transaction == dbConnection::Transaction::None) return;
  c->workDeadline.stop();  // the work is done; storing it is not cut short
  if (sqlite3_exec(c->handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::string message = std::string("commit failed: ") + sqlite3_errmsg(c->handle());
    d.endTransaction(*c, "ROLLBACK");
    throw dbException(dbException::DatabaseError, message);
  }
  if (c->transaction == dbConnection::Transaction::Write && d.statistics)
    d.statistics->afterCommit(*c, sqlite3_total_changes64(c->handle()) - c->changesBeforeWrite);
  d.transactionEnded(*c);
}

void dbDatabase::rollback() {
  Impl& d = *impl_;
  dbConnection* c = d.currentConnection();
  if (c && c->transaction != dbConnection::Transaction::None) d.endTransaction(*c, "ROLLBACK");
}

bool dbDatabase::inTransaction() const {
  dbConnection* c = impl_->currentConnection();
  return c && c->transaction != dbConnection::Transaction::None;
}

bool dbDatabase::inWriteTransaction() const {
  dbConnection* c = impl_->currentConnection();
  return c && c->transaction == dbConnection::Transaction::Write;
}

namespace {
void writeArrays(dbConnection& c, const dbTableStorage& s, oid_t oid, const void* record) {
  for (std::size_t i = 0; i < s.arrays.size(); ++i) {
    const auto refs = std::get<std::vector<oid_t>>(s.arrays[i]->load(record));
    dbStatementUse insert(c.prepare(s.arrayInsertSql[i]));
    for (std::size_t pos = 0; pos < refs.size(); ++pos) {
      sqlite3_bind_int64(insert.get(), 1, oid);
      sqlite3_bind_int64(insert.get(), 2, static_cast<int64_t>(pos));
      sqlite3_bind_int64(insert.get(), 3, refs[pos]);
      if (sqlite3_step(insert.get()) != SQLITE_DONE) c.fail("array insert");
      sqlite3_reset(insert.get());
    }
  }
}

std::vector<oid_t> storedArray(dbConnection& c, const dbTableStorage& s, std::size_t array, oid_t oid) {
  std::vector<oid_t> refs;
  dbStatementUse use(c.prepare(s.arraySelectSql[array]));
  sqlite3_bind_int64(use.get(), 1, oid);
  int rc;
  while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) refs.push_back(static_cast<oid_t>(sqlite3_column_int64(use.get(), 0)));
  if (rc != SQLITE_DONE) c.fail("array fetch");
  return refs;
}

// Rewrites each array from the first element that differs from the stored
// one: adding a contact to a property writes one element, not all of them.
void rewriteArrays(dbConnection& c, const dbTableStorage& s, oid_t oid, const void* record) {
  for (std::size_t i = 0; i < s.arrays.size(); ++i) {
    const auto refs = std::get<std::vector<oid_t>>(s.arrays[i]->load(record));
    const std::vector<oid_t> stored = storedArray(c, s, i, oid);
    std::size_t same = 0;
    while (same < refs.size() && same < stored.size() && refs[same] == stored[same]) ++same;
    if (same < stored.size()) {
      dbStatementUse remove(c.prepare(s.arrayRemoveFromSql[i]));
      sqlite3_bind_int64(remove.get(), 1, oid);
      sqlite3_bind_int64(remove.get(), 2, static_cast<int64_t>(same));
      if (sqlite3_step(remove.get()) != SQLITE_DONE) c.fail("array update");
    }
    if (same == refs.size()) continue;
    dbStatementUse insert(c.prepare(s.arrayInsertSql[i]));
    for (std::size_t pos = same; pos < refs.size(); ++pos) {
      sqlite3_bind_int64(insert.get(), 1, oid);
      sqlite3_bind_int64(insert.get(), 2, static_cast<int64_t>(pos));
      sqlite3_bind_int64(insert.get(), 3, refs[pos]);
      if (sqlite3_step(insert.get()) != SQLITE_DONE) c.fail("array insert");
      sqlite3_reset(insert.get());
    }
  }
}

// The scalars (positions in storage order) whose stored values differ from
// `values`; nothing when the row does not exist.
std::optional<std::vector<std::size_t>> changedScalars(dbConnection& c, const dbTableStorage& s, oid_t oid,
                                                       const std::vector<dbValue>& values) {
  dbStatementUse use(c.prepare(s.fetchSql));
  sqlite3_bind_int64(use.get(), 1, oid);
  const int rc = sqlite3_step(use.get());
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) c.fail("fetch from " + s.table.getName());
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!s.storedAs(use.get(), static_cast<int>(i) + 1, i, values[i])) changed.push_back(i);
  return changed;
}
}  // namespace

// A write needs a writing transaction: none open begins one (left open for the
// caller's commit); a read-only one refuses.
static dbConnection& writingConnection(dbDatabase& db, dbDatabase::Impl& d) {
  dbConnection& c = d.attachCurrent();
  if (c.transaction == dbConnection::Transaction::Read)
    throw dbException(dbException::ReadOnlyTransaction, "write in a read-only transaction");
  if (c.transaction == dbConnection::Transaction::None) db.beginTransaction(dbExclusiveLock);
  return c;
}

oid_t dbDatabase::allocateOid() { return dbNextOid(writingConnection(*this, *impl_)); }

oid_t dbDatabase::insertRecord(const dbTableDescriptor& table, const void* record) {
  const oid_t oid = allocateOid();
  insertRecordAt(table, oid, record);
  return oid;
}

void dbDatabase::insertRecordAt(const dbTableDescriptor& table, oid_t oid, const void* record) {
  dbConnection& c = writingConnection(*this, *impl_);
  const dbTableStorage& s = impl_->storage(table);
  {
    dbStatementUse use(c.prepare(s.insertSql));
    sqlite3_bind_int64(use.get(), 1, oid);
    s.bindScalars(use.get(), 2, record, oid);
    if (sqlite3_step(use.get()) != SQLITE_DONE) c.fail("insert into " + table.getName());
  }
  writeArrays(c, s, oid, record);
}

// Only what changed is written: a column whose index entry would be deleted
// and put back unchanged costs a page of its own in every commit.
void dbDatabase::updateRecord(const dbTableDescriptor& table, oid_t oid, const void* record) {
  dbConnection& c = writingConnection(*this, *impl_);
  const dbTableStorage& s = impl_->storage(table);
  const std::vector<dbValue> values = s.scalarValues(record, oid);
  const std::optional<std::vector<std::size_t>> changed = changedScalars(c, s, oid, values);
  if (!changed)
    throw dbException(dbException::DatabaseError,
                      "update of " + table.getName() + ": no row " + std::to_string(oid));
  if (!changed->empty()) {
    dbStatementUse use(c.prepare(s.updateSqlOf(*changed)));
    int index = 1;
    for (std::size_t i : *changed) s.bindScalar(use.get(), index++, i, values[i]);
    sqlite3_bind_int64(use.get(), index, oid);
    if (sqlite3_step(use.get()) != SQLITE_DONE) c.fail("update of " + table.getName());
  }
  rewriteArrays(c, s, oid, record);
}

void dbDatabase::removeRecord(const dbTableDescriptor& table, oid_t oid) {
  dbConnection& c = writingConnection(*this, *impl_);
  const dbTableStorage& s = impl_->storage(table);
  {
    dbStatementUse use(c.prepare(s.removeSql));
    sqlite3_bind_int64(use.get(), 1, oid);
    if (sqlite3_step(use.get()) != SQLITE_DONE) c.fail("remove from " + table.getName());
  }
  for (const auto& sql : s.arrayRemoveSql) {
    dbStatementUse use(c.prepare(sql));
    sqlite3_bind_int64(use.get(), 1, oid);
    if (sqlite3_step(use.get()) != SQLITE_DONE) c.fail("remove from " + table.getName());
  }
}

bool dbDatabase::fetchRecord(const dbTableDescriptor& table, oid_t oid, void* record, Arrays arrays) {
  dbConnection& c = impl_->attachCurrent();
  const dbTableStorage& s = impl_->storage(table);
  {
    dbStatementUse use(c.prepare(s.fetchSql));
    sqlite3_bind_int64(use.get(), 1, oid);
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) c.fail("fetch from " + table.getName());
    s.readScalars(use.get(), record);
  }
  if (arrays == Arrays::skipped) return true;
  for (std::size_t i = 0; i < s.arrays.size(); ++i) {
    std::vector<oid_t> refs;
    dbStatementUse use(c.prepare(s.arraySelectSql[i]));
    sqlite3_bind_int64(use.get(), 1, oid);
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) refs.push_back(static_cast<oid_t>(sqlite3_column_int64(use.get(), 0)));
    if (rc != SQLITE_DONE) c.fail("fetch from " + table.getName());
    s.arrays[i]->store(record, refs);
  }
  return true;
}

namespace {
void bindValues(sqlite3_stmt* stmt, const std::vector<dbQuery::Value>& values) {
  int next = 1;
  for (const auto& v : values) {
    if (const auto* n = std::get_if<int64_t>(&v)) sqlite3_bind_int64(stmt, next, *n);
    else if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(stmt, next, *d);
    else {
      const auto& text = std::get<std::string>(v);
      sqlite3_bind_text(stmt, next, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    ++next;
  }
}
}  // namespace

std::vector<oid_t> dbDatabase::selectKeptPrepared(const std::string& sql, const std::vector<dbQuery::Value>& values) {
  dbConnection& c = impl_->attachCurrent();
  dbStatementUse use(c.prepare(sql));
  bindValues(use.get(), values);
  std::vector<oid_t> oids;
  int rc;
  while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) oids.push_back(static_cast<oid_t>(sqlite3_column_int64(use.get(), 0)));
  if (rc != SQLITE_DONE) c.fail("select");
  return oids;
}

sqlite3* dbDatabase::connection() { return impl_->attachCurrent().handle(); }
