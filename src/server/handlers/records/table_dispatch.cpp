/*
 * Runs one record command for every table: it reads the request and opens the transaction, checks
 * the session and its write right, and then hands the record's oid to the table's branch.
 */
#include "server/handlers/records/table_dispatch.h"

#include "server/handlers/records/write_rights.h"
#include "server/handlers/session/session_employee.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/record_requests.h"

bool dispatchByTable(WWWconnection& con, int32_t command, std::span<const TableBranch> branches, dbLockType lock) {
  if (!con.readMessage()) return false;
  const std::string_view table = readTableName(con);
  const RecordBranch* branch = findBranch(branches, table);
  // An unknown name takes only the shared lock, since no branch will write.
  dbDatabase::attachedDatabase().beginTransaction(branch ? lock : dbSharedLock);
  if (sessionRevoked(con)) return false;
  if (branch == nullptr) return true;
  if (!sessionMayWrite(con, command, table)) {
    con.writeInt32(reply::noRight);
    return true;
  }
  const oid_t oid = readRecordOid(con);
  (*branch)(oid, con);
  return true;
}
