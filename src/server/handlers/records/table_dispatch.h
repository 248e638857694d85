#pragma once
// One command serves every table: the request's table name picks a branch
// from the command's list. A branch gets the oid that follows the name and
// writes its reply itself.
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
// An unknown name reads nothing more and writes nothing. False only when
// the request never arrived whole.
bool dispatchByTable(WWWconnection& con, std::span<const TableBranch> branches, dbLockType lock);
