#pragma once
// One command serves every table: the request's table name picks a branch
// from the command's list. A branch gets the oid that follows the name and
// writes its reply itself.
#include <cstdint>
#include <span>
#include <string_view>

#include "db/database.h"
#include "db/reference.h"
#include "server/api/named_branches.h"

class WWWconnection;

using RecordBranch = void (*)(oid_t oid, WWWconnection& con);
using TableBranch = NamedBranch<RecordBranch>;

// Reads the request, finds the branch of its table name, begins the
// command's transaction with `lock` (a command that may write takes the
// write lock before its first read), reads the oid and runs the branch.
// An unknown name reads nothing more and writes nothing. A request the
// session's employee has no right to (write_rights.h) is refused with
// reply::noRight before the oid is read. False when the request never
// arrived whole, or when the session's employee is gone or has lost the
// login right: the session ends.
bool dispatchByTable(WWWconnection& con, int32_t command, std::span<const TableBranch> branches, dbLockType lock);
