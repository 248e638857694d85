/*
 * Fetches the calling thread's database and raises LockError, naming the rule, unless a write
 * transaction is open on it.
 */
#include "shared/rules/write_transaction.h"

#include <string>

#include "db/exception.h"

dbDatabase& requireWriteTransaction(const char* rule) {
  dbDatabase& db = dbDatabase::attachedDatabase();
  if (!db.inWriteTransaction())
    throw dbException(dbException::LockError,
                      std::string(rule) + ": must run inside a transaction begun with dbExclusiveLock");
  return db;
}
