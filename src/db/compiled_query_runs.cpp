// Running compiled queries: the whole selection, its count, a window of it
// (from the nearer end, walking the order where that is cheaper), or a window
// with the count in one statement.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "db/exception.h"
#include "db/query_compiler.h"

namespace {

// A prepared statement with the query's values bound (and any extra ones
// after them), finalized when it goes.
class BoundStatement {
 public:
  BoundStatement(sqlite3* connection, const std::string& sql, const std::vector<dbQuery::Value>& params)
      : connection_(connection) {
    const int prepared =
        sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (prepared != SQLITE_OK) {
      const std::string message = std::string("query failed: ") + sqlite3_errmsg(connection);
      sqlite3_finalize(stmt_);
      // SQLite refusing the text it was given (too many terms for its parser)
      // is the condition's fault, not the database's.
      throw dbException(prepared == SQLITE_ERROR ? dbException::QueryError : dbException::DatabaseError, message);
    }
    for (const auto& v : params) {
      if (const auto* n = std::get_if<int64_t>(&v)) sqlite3_bind_int64(stmt_, next_, *n);
      else if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(stmt_, next_, *d);
      else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(stmt_, next_, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      ++next_;
    }
  }
  ~BoundStatement() { sqlite3_finalize(stmt_); }
  BoundStatement(const BoundStatement&) = delete;
  BoundStatement& operator=(const BoundStatement&) = delete;

  void bindNext(int64_t n) { sqlite3_bind_int64(stmt_, next_++, n); }

  // Steps through every row, giving column 0 of each to take (or the
  // statement itself, when take asks for it).
  template <class Take>
  void forEachRow(Take take) {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
      if constexpr (std::is_invocable_v<Take, sqlite3_stmt*>) take(stmt_);
      else take(sqlite3_column_int64(stmt_, 0));
    }
    if (rc != SQLITE_DONE)
      throw dbException(dbException::DatabaseError, std::string("query failed: ") + sqlite3_errmsg(connection_));
  }

 private:
  sqlite3* connection_;
  sqlite3_stmt* stmt_ = nullptr;
  int next_ = 1;
};

std::vector<oid_t> selectedOids(BoundStatement& statement) {
  std::vector<oid_t> oids;
  statement.forEachRow([&](int64_t oid) { oids.push_back(static_cast<oid_t>(oid)); });
  return oids;
}

}  // namespace

std::vector<oid_t> dbRunCompiledQuery(sqlite3* connection, const dbCompiledQuery& query) {
  BoundStatement statement(connection, query.sql, query.params);
  return selectedOids(statement);
}

int64_t dbCountCompiledQuery(sqlite3* connection, const dbCompiledQuery& query) {
  BoundStatement statement(connection, query.countSql, query.params);
  int64_t count = 0;
  statement.forEachRow([&](int64_t n) { count = n; });
  return count;
}

namespace {

// The number of rows of the table, as the planner's statistics last sampled
// it; 0 when there are none.
int64_t sampledTableRows(sqlite3* connection, const std::string& table) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(connection, "SELECT stat FROM sqlite_stat1 WHERE tbl = ? LIMIT 1", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(stmt);  // no statistics table: nothing sampled yet
    return 0;
  }
  sqlite3_bind_text(stmt, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  int64_t rows = 0;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* stat = sqlite3_column_text(stmt, 0);
    if (stat) rows = std::strtoll(reinterpret_cast<const char*>(stat), nullptr, 10);
  }
  sqlite3_finalize(stmt);
  return rows;
}

// Walking the order finds the rows up to the window's end by testing about
// reach x tableRows / total rows of the table; sorting handles every selected
// row. The cheaper one is taken; either gives the same rows.
bool walkIsCheaper(int64_t reach, int64_t total, int64_t tableRows) {
  return tableRows > 0 && reach * tableRows < total * total;
}

}  // namespace

std::vector<oid_t> dbRunCompiledQueryWindow(sqlite3* connection, const dbCompiledQuery& query, std::size_t first,
                                            std::size_t limit, std::size_t total) {
  if (first >= total || limit == 0) return {};
  limit = std::min(limit, total - first);
  const std::size_t fromEnd = total - first - limit;  // rows after the window
  const bool backwards = fromEnd < first;
  const std::size_t skipped = backwards ? fromEnd : first;
  const bool walked = !query.walkedSql.empty() &&
                      walkIsCheaper(static_cast<int64_t>(skipped + limit), static_cast<int64_t>(total),
                                    sampledTableRows(connection, query.table));
  const std::string& sql = walked ? (backwards ? query.walkedReversedSql : query.walkedSql)
                                  : (backwards ? query.reversedSql : query.sql);
  BoundStatement statement(connection, sql + " LIMIT ? OFFSET ?", query.params);
  statement.bindNext(static_cast<int64_t>(limit));
  statement.bindNext(static_cast<int64_t>(skipped));
  std::vector<oid_t> oids = selectedOids(statement);
  if (backwards) std::reverse(oids.begin(), oids.end());
  return oids;
}

dbCountedWindow dbRunCompiledQueryCountedWindow(sqlite3* connection, const dbCompiledQuery& query, std::size_t first,
                                                std::size_t limit) {
  dbCountedWindow window;
  if (limit == 0) return window;
  BoundStatement statement(connection, query.countedSql + " LIMIT ? OFFSET ?", query.params);
  statement.bindNext(static_cast<int64_t>(limit));
  statement.bindNext(static_cast<int64_t>(first));
  statement.forEachRow([&](sqlite3_stmt* row) {
    window.oids.push_back(static_cast<oid_t>(sqlite3_column_int64(row, 0)));
    window.total = sqlite3_column_int64(row, 1);
  });
  return window;
}
