#include "server/handlers/records/table_dispatch.h"

#include "shared/protocol/connection.h"
#include "shared/wire/record_requests.h"

namespace {


}  // namespace

bool dispatchByTable(WWWconnection& con, std::span<const TableBranch> branches, dbLockType lock) {
  if (!con.readMessage()) return false;
  const RecordBranch* branch = findBranch(branches, readTableName(con));
  if (branch == nullptr) return true;
  dbDatabase::attachedDatabase().beginTransaction(lock);
  const oid_t oid = readRecordOid(con);
  (*branch)(oid, con);
  return true;
}
