#pragma once
// The database: one SQLite file in WAL mode, one connection per attached
// thread. One command is one transaction. Readers never block each other; a
// transaction that may write takes the process's write lock and then
// BEGIN IMMEDIATE before its first read, so no two transactions can deadlock.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/descriptor.h"
#include "db/exception.h"
#include "db/query.h"
#include "db/reference.h"

struct sqlite3;

enum dbLockType {
  dbSharedLock,    // read only (BEGIN DEFERRED); a write in it raises dbException
  dbExclusiveLock  // may write: the process's write lock, then BEGIN IMMEDIATE
};

class dbDatabase {
 public:
  enum dbAccessType { dbReadOnly, dbAllAccess };

  // The sizing arguments are accepted for the callers' sake; SQLite sizes itself.
  // With a commit delay of 0 (the default) every commit is on disk when
  // commit() returns; with more, its sync may wait for the next copy of the
  // write-ahead log into the file, and a power cut may take it back.
  explicit dbDatabase(dbAccessType access = dbAllAccess, std::size_t initSize = 0,
                      std::size_t extensionQuantum = 0, std::size_t initIndexSize = 0,
                      int nThreads = 1);
  virtual ~dbDatabase();
  dbDatabase(const dbDatabase&) = delete;
  dbDatabase& operator=(const dbDatabase&) = delete;

  // Opens the file (created when missing), creates the tables of every
  // registered descriptor and adds fields that an existing file lacks; stored
  // columns the classes no longer declare are kept and ignored. When another
  // process holds the file, the open succeeds without changing anything and
  // processCount() says 2. waitLockTimeout is in seconds (-1: no limit). The
  // calling thread is attached. Failure: false, with one line on stderr.
  virtual bool open(const char* dbName, const char* fileName, int waitLockTimeout = -1,
                    unsigned commitDelay = 0);
  // Rolls back what is open, detaches every thread's connection, releases the file.
  virtual void close();
  bool isOpen() const;
  const std::string& getFileName() const;
  // The number of processes that hold this file open: 1, or 2 when another does.
  int processCount() const;

  // The layout of the file (tables, word index, triggers) this program
  // writes, kept in the file. A version that lays the file out otherwise
  // raises it; open() refuses a file with a higher one, and then says so here.
  static constexpr int layoutVersion = 1;
  bool writtenByNewerVersion() const;

  // The write-ahead log's size at which a commit empties it (64 MiB unless
  // set), for the next open.
  void setLogBound(std::int64_t bytes);

  // Gives the calling thread its own connection (done implicitly on first use).
  void attach();
  // Closes the calling thread's connection, rolling back what is open.
  void detach();
  // The database the calling thread attached to last (cursors use it by
  // default). Raises dbException (NotAttached) when the thread has none.
  static dbDatabase& attachedDatabase();
  // Limits each later transaction of the calling thread: once it has begun
  // (its locks taken), its work may run this long; past it the running
  // statement is interrupted and raises dbException(DatabaseError), as does
  // every later statement of that transaction. Negative: no limit (the
  // default).
  void setWorkTimeLimit(std::chrono::milliseconds limit);

  void beginTransaction(dbLockType type);
  void commit();    // no-op without an open transaction
  void rollback();  // no-op without an open transaction
  bool inTransaction() const;
  bool inWriteTransaction() const;

  // Row operations. Without an open transaction they begin an exclusive one.
  oid_t insertRecord(const dbTableDescriptor& table, const void* record);
  // The oid of a row to insert later in the same transaction, so that what
  // is made with it (the row's sub-records) can come first.
  oid_t allocateOid();
  void insertRecordAt(const dbTableDescriptor& table, oid_t oid, const void* record);
  void updateRecord(const dbTableDescriptor& table, oid_t oid, const void* record);
  void removeRecord(const dbTableDescriptor& table, oid_t oid);
  // Without arrays, the record's arrays of references are left as they are
  // (one statement instead of one per array): for readers that never look
  // at them.
  enum class Arrays { fetched, skipped };
  bool fetchRecord(const dbTableDescriptor& table, oid_t oid, void* record, Arrays arrays = Arrays::fetched);

  template <class T> dbReference<T> insert(const T& record) {
    return dbReference<T>(insertRecord(T::dbDescriptor(), &record));
  }
  template <class T> dbReference<T> insertAt(dbReference<T> ref, const T& record) {
    insertRecordAt(T::dbDescriptor(), ref.getOid(), &record);
    return ref;
  }
  template <class T> void update(dbReference<T> ref, const T& record) {
    updateRecord(T::dbDescriptor(), ref.getOid(), &record);
  }
  template <class T> void remove(dbReference<T> ref) { removeRecord(T::dbDescriptor(), ref.getOid()); }
  template <class T> bool get(dbReference<T> ref, T& record, Arrays arrays = Arrays::fetched) {
    return fetchRecord(T::dbDescriptor(), ref.getOid(), &record, arrays);
  }

  // The row keys a select of them gives with these values bound, the
  // statement kept prepared on the calling thread's connection for the next
  // run: for the few fixed lookups that run on every write.
  std::vector<oid_t> selectKeptPrepared(const std::string& sql, const std::vector<dbQuery::Value>& values);

  // The calling thread's SQLite connection (backups and benchmarks).
  sqlite3* connection();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  friend class dbAnyCursor;
};
