#pragma once
// Compiles a dbQuery on a table into one SQL select of row keys, with every
// value of the condition bound as a parameter. Used by cursors; benchmarks
// and tools may run the result directly on a connection.
#include <string>
#include <vector>

#include "db/descriptor.h"
#include "db/query.h"
#include "db/reference.h"

struct sqlite3;

struct dbCompiledQuery {
  bool ok = false;
  std::string error;                    // why the query is malformed (one line)
  std::string sql;                      // SELECT t0."_oid" FROM ... ORDER BY ..., t0."_oid"
  std::vector<dbQuery::Value> params;   // in the order of the SQL's '?'
};

// A query without any condition or order selects every row in oid order.
dbCompiledQuery dbCompileQuery(const dbTableDescriptor& table, const dbQuery& query);

// Runs a compiled query (ok must be true) on a connection and gives the
// selected oids in order. SQLite refusing the SQL text (a condition too
// complex for its parser) raises dbException(QueryError), other failures
// dbException(DatabaseError).
std::vector<oid_t> dbRunCompiledQuery(sqlite3* connection, const dbCompiledQuery& query);
