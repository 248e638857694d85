#include "server/handlers/records/table_dispatch.h"

#include "shared/protocol/connection.h"
#include "shared/wire/record_requests.h"

namespace {

const TableBranch* findBranch(std::span<const TableBranch> branches, std::string_view table) {
  for (const TableBranch& branch : branches)
    if (branch.table == table) return &branch;
  return nullptr;
}

}  // namespace

bool dispatchByTable(WWWconnection& con, std::span<const TableBranch> branches, dbLockType lock) {
  if (!con.readMessage()) return false;
  const TableBranch* branch = findBranch(branches, readTableName(con));
  if (branch == nullptr) return true;
  dbDatabase::attachedDatabase().beginTransaction(lock);
  const oid_t oid = readRecordOid(con);
  branch->run(oid, con);
  return true;
}
