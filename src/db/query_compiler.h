#pragma once
// Compiles a dbQuery on a table into one SQL select of row keys, with every
// value of the condition bound as a parameter. Used by cursors; benchmarks
// and tools may run the result directly on a connection.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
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
  std::string table;                    // the queried table's name
  std::string reversedSql;              // the same rows in the opposite order
  // When a condition's rows are sorted: every row read off the order's index
  // instead, each with whether the condition selects it (1) or not, for as
  // many rows as the one bound value after params allows (cheaper near the
  // ends of a broad selection); empty otherwise.
  std::string walkedSql, walkedReversedSql;
  // When the condition reads the elements of arrays (an exists), which is
  // costly to evaluate and seldom selects many rows: the rows in order, each
  // with the number selected, so one statement gives a page and the count.
  std::string countedSql;
  std::string countSql;                 // SELECT count(*) FROM ... (the same rows)
  std::vector<dbQuery::Value> params;   // in the order of each SQL's '?'
  // The and-ed terms that bound an indexed column of the row by values, each
  // with a statement counting its rows up to a bound limit, when the
  // condition has other terms too: a term that selects a large part of the
  // table is cheaper tested on every row than read off its index.
  struct IndexedTerm {
    std::string column;                 // t0."name"
    std::string probeSql;               // SELECT count(*) FROM (... LIMIT ?)
    std::vector<dbQuery::Value> params;
  };
  std::vector<IndexedTerm> indexedTerms;
};

// What a compilation may know of the file; every choice gives the same rows.
struct dbPlanFigures {
  // The rough number of rows of a table (0 when unknown). A condition on a
  // referred row's column selects the referring rows as a set of keys
  // (column IN (SELECT ...)) unless the referred table is the larger one.
  std::function<int64_t(const std::string& table)> tableRows;
  // Columns of the row (t0."name") read past their indexes in the condition.
  std::set<std::string> offIndexColumns;
};

// A query without any condition or order selects every row in oid order.
dbCompiledQuery dbCompileQuery(const dbTableDescriptor& table, const dbQuery& query,
                               const dbPlanFigures& figures = {});

// Compiles the query for this connection's file: referred-row conditions by
// the tables' sampled sizes, and a term that selects a large part of a
// table kept off its index when other terms narrow the rows.
dbCompiledQuery dbPlanQuery(sqlite3* connection, const dbTableDescriptor& table, const dbQuery& query);

// Runs a compiled query (ok must be true) on a connection and gives the
// selected oids in order. SQLite refusing the SQL text (a condition too
// complex for its parser) raises dbException(QueryError), other failures
// dbException(DatabaseError).
std::vector<oid_t> dbRunCompiledQuery(sqlite3* connection, const dbCompiledQuery& query);

// The number of rows the query selects, without selecting them.
int64_t dbCountCompiledQuery(sqlite3* connection, const dbCompiledQuery& query);

// Rows first .. first+limit-1 of the query's selection (fewer at its end),
// in its order, given the selection's size: a window in the second half is
// read from the end, so no window costs more than half the selection.
std::vector<oid_t> dbRunCompiledQueryWindow(sqlite3* connection, const dbCompiledQuery& query, std::size_t first,
                                            std::size_t limit, std::size_t total);

// Rows first .. first+limit-1 of a query that has countedSql, with the number
// of rows selected, in one statement (the condition evaluated once). An empty
// window cannot tell the number: total is then -1.
struct dbCountedWindow {
  std::vector<oid_t> oids;
  int64_t total = -1;
};
dbCountedWindow dbRunCompiledQueryCountedWindow(sqlite3* connection, const dbCompiledQuery& query, std::size_t first,
                                                std::size_t limit);
