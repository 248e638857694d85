// Running compiled queries: the whole selection, its count, a window of it
// (from the nearer end, walking the order where that is cheaper), or a window
// with the count in one statement; and compiling a query with what the file's
// statistics and a few bounded counts tell of its terms.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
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
    forEachRowWhile([&](sqlite3_stmt* row) {
      if constexpr (std::is_invocable_v<Take, sqlite3_stmt*>) take(row);
      else take(sqlite3_column_int64(row, 0));
      return true;
    });
  }
  // Steps through the rows while take(statement) says to go on.
  template <class Take>
  void forEachRowWhile(Take take) {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
      if (!take(stmt_)) return;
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
// it: the median of its indexes' figures, each a rough guess from a sample;
// 0 when there are none.
int64_t sampledTableRows(sqlite3* connection, const std::string& table) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(connection, "SELECT stat FROM sqlite_stat1 WHERE tbl = ?", -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);  // no statistics table: nothing sampled yet
    return 0;
  }
  sqlite3_bind_text(stmt, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  std::vector<int64_t> figures;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* stat = sqlite3_column_text(stmt, 0);
    if (stat) figures.push_back(std::strtoll(reinterpret_cast<const char*>(stat), nullptr, 10));
  }
  sqlite3_finalize(stmt);
  if (figures.empty()) return 0;
  std::nth_element(figures.begin(), figures.begin() + static_cast<std::ptrdiff_t>(figures.size() / 2), figures.end());
  return figures[figures.size() / 2];
}

// A row sorted costs about as much as this many rows walked: each is looked
// up at random either way, and the sorted one also goes through the sorter,
// which holds every row up to the window's end.
constexpr int64_t kWalkedRowsPerSortedRow = 4;

// Walking the order finds the rows up to the window's end by testing about
// reach x tableRows / total rows of the table; sorting handles every selected
// row. The cheaper one is taken; either gives the same rows.
bool walkIsCheaper(int64_t reach, int64_t total, int64_t tableRows) {
  return tableRows > 0 && reach * tableRows < kWalkedRowsPerSortedRow * total * total;
}

// How far a walk may go before it gives way to sorting. It should read
// about expected rows if the condition's rows were spread evenly along the
// order; a condition that goes with the order (area with price) leaves them
// bunched at its far end, and the statistics' row count is a rough guess. So
// at twice that, and at each doubling after, the walk goes on only while
// the share of rows selected so far says it will end within what sorting
// would cost (cap rows).
struct WalkBudget {
  int64_t firstCheck = 0;
  int64_t cap = 0;
};
WalkBudget walkBudget(int64_t reach, int64_t total, int64_t tableRows) {
  const int64_t expected = reach * tableRows / std::max<int64_t>(total, 1);
  const int64_t cap = std::max(kWalkedRowsPerSortedRow * total, 2 * reach);
  return {std::min(std::max(2 * expected, 2 * reach), cap), cap};
}

// Rows skipped .. skipped+limit-1 of the walked rows the condition selects,
// when the walk finds them within its budget; nothing otherwise.
std::optional<std::vector<oid_t>> walkedWindow(sqlite3* connection, const std::string& sql,
                                               const std::vector<dbQuery::Value>& params, std::size_t skipped,
                                               std::size_t limit, WalkBudget budget) {
  BoundStatement statement(connection, sql, params);
  statement.bindNext(budget.cap);
  const auto reach = static_cast<int64_t>(skipped + limit);
  std::vector<oid_t> oids;
  int64_t read = 0, selected = 0, nextCheck = budget.firstCheck;
  statement.forEachRowWhile([&](sqlite3_stmt* row) {
    ++read;
    if (sqlite3_column_int64(row, 1) != 0 && selected++ >= static_cast<int64_t>(skipped))
      oids.push_back(static_cast<oid_t>(sqlite3_column_int64(row, 0)));
    if (oids.size() == limit) return false;
    if (read < nextCheck) return true;
    nextCheck *= 2;
    return selected > 0 && read * reach / selected <= budget.cap;  // the rows it would read in all
  });
  if (oids.size() < limit) return std::nullopt;
  return oids;
}

}  // namespace

std::vector<oid_t> dbRunCompiledQueryWindow(sqlite3* connection, const dbCompiledQuery& query, std::size_t first,
                                            std::size_t limit, std::size_t total) {
  if (first >= total || limit == 0) return {};
  limit = std::min(limit, total - first);
  const std::size_t fromEnd = total - first - limit;  // rows after the window
  const bool backwards = fromEnd < first;
  const std::size_t skipped = backwards ? fromEnd : first;
  const int64_t reach = static_cast<int64_t>(skipped + limit);
  const int64_t tableRows = query.walkedSql.empty() ? 0 : sampledTableRows(connection, query.table);
  if (walkIsCheaper(reach, static_cast<int64_t>(total), tableRows)) {
    auto walked = walkedWindow(connection, backwards ? query.walkedReversedSql : query.walkedSql, query.params, skipped,
                               limit, walkBudget(reach, static_cast<int64_t>(total), tableRows));
    if (walked) {
      if (backwards) std::reverse(walked->begin(), walked->end());
      return std::move(*walked);
    }
  }
  BoundStatement statement(connection, (backwards ? query.reversedSql : query.sql) + " LIMIT ? OFFSET ?", query.params);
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

namespace {

// A term selecting at least this share of the table is read row by row:
// fetching that many rows through an index costs more than testing every row
// in a scan, and another term of the condition may narrow them better.
constexpr int64_t kBroadTermShare = 10;

// The rows the term selects, counted up to limit.
int64_t rowsUpTo(sqlite3* connection, const dbCompiledQuery::IndexedTerm& term, int64_t limit) {
  BoundStatement statement(connection, term.probeSql, term.params);
  statement.bindNext(limit);
  int64_t count = 0;
  statement.forEachRow([&](int64_t n) { count = n; });
  return count;
}

}  // namespace

dbCompiledQuery dbPlanQuery(sqlite3* connection, const dbTableDescriptor& table, const dbQuery& query) {
  std::map<std::string, int64_t> sampled;
  dbPlanFigures figures;
  figures.tableRows = [&](const std::string& name) {
    auto found = sampled.find(name);
    if (found == sampled.end()) found = sampled.emplace(name, sampledTableRows(connection, name)).first;
    return found->second;
  };
  dbCompiledQuery compiled = dbCompileQuery(table, query, figures);
  if (!compiled.ok || compiled.indexedTerms.empty()) return compiled;
  const int64_t tableRows = figures.tableRows(table.getName());
  if (tableRows == 0) return compiled;
  const int64_t broad = std::max<int64_t>(1, tableRows / kBroadTermShare);
  try {
    for (const auto& term : compiled.indexedTerms)
      if (rowsUpTo(connection, term, broad) >= broad) figures.offIndexColumns.insert(term.column);
  } catch (const dbException& e) {
    if (e.getErrCode() != dbException::QueryError) throw;
    return compiled;  // running the query itself tells why
  }
  if (figures.offIndexColumns.empty()) return compiled;
  return dbCompileQuery(table, query, figures);
}
