/*
 * Selects rows into a cursor. A condition is planned and compiled, then run to a list of oids: the
 * whole selection, a counted window of it, or a capped rule lookup. The current row is fetched
 * into the cursor's record. A malformed condition, whether the compiler or SQLite reports it, logs
 * one line and leaves an empty selection, while other database errors propagate. selection_ holds
 * the oids, first_ places a window within the whole selection, total_ counts the whole, and
 * current_ indexes selection_.
 */
#include "db/cursor.h"

#include <algorithm>
#include <iostream>

#include "db/query_compiler.h"

namespace {
// One line, whatever the condition text holds.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

std::string conditionText(const dbQuery& query) {
  std::string text;
  for (const auto& conjunct : query.conjuncts()) {
    if (!text.empty()) text += " | ";
    // Values print as "?", so only the condition's shape reaches the log; conjuncts are joined by
    // " | ".
    for (const auto& piece : conjunct) text += piece.isValue ? "?" : piece.text;
  }
  if (!query.ordering().empty()) text += " | order by " + query.ordering();
  return text;
}

// A condition that selects nothing because it is malformed says why, once;
// a huge text is cut so that a refused request cannot flood the log.
void reportQueryError(const dbTableDescriptor& table, const std::string& error, const dbQuery& query) {
  constexpr std::size_t kShownChars = 500;
  std::string text = conditionText(query);
  // An 800-character text keeps its first 500 characters plus "...".
  if (text.size() > kShownChars) text = text.substr(0, kShownChars) + "...";
  std::cerr << oneLine("query error on " + table.getName() + ": " + error + " in \"" + text + "\"") << std::endl;
}
}  // namespace

dbAnyCursor::dbAnyCursor(const dbTableDescriptor& table, dbCursorType type, void* record, dbDatabase* db)
    : table_(table), type_(type), record_(record), db_(db) {}

dbDatabase& dbAnyCursor::database() const {
  return db_ ? *db_ : dbDatabase::attachedDatabase();
}

int dbAnyCursor::select() {
  int n = select(dbQuery());
  // Set after the call, since select(query) starts with clearSelection, which resets the flag.
  selectedAll_ = true;
  return n;
}

void dbAnyCursor::clearSelection() {
  selection_.clear();
  first_ = 0;
  total_ = 0;
  current_ = 0;
  selectedAll_ = false;
}

int dbAnyCursor::select(const dbQuery& query) {
  clearSelection();
  sqlite3* connection = database().connection();
  dbCompiledQuery compiled = dbPlanQuery(connection, table_, query);
  if (!compiled.ok) {
    reportQueryError(table_, compiled.error, query);
    return 0;
  }
  try {
    selection_ = dbRunCompiledQuery(connection, compiled);
  } catch (const dbException& e) {
    if (e.getErrCode() != dbException::QueryError) throw;
    reportQueryError(table_, e.what(), query);
    return 0;
  }
  total_ = selection_.size();
  // On an empty selection fetchAt fails and current_ stays 0, so hasCurrent is false.
  fetchAt(0);
  return getNumberOfRecords();
}

int dbAnyCursor::selectForRule(const dbQuery& query, int64_t limit) {
  clearSelection();
  dbCompiledQuery compiled = dbCompileQuery(table_, query);
  if (!compiled.ok) {
    reportQueryError(table_, compiled.error, query);
    return 0;
  }
  // Bound last, after the query's own values, to match the trailing "LIMIT ?".
  compiled.params.emplace_back(limit);  // a negative limit is none
  // No dbPlanQuery here, so nothing is counted; errors from this call are not caught.
  selection_ = database().selectKeptPrepared(compiled.sql + " LIMIT ?", compiled.params);
  total_ = selection_.size();
  fetchAt(0);
  return getNumberOfRecords();
}

int dbAnyCursor::selectWindow(const dbQuery& query, std::size_t first, std::size_t limit) {
  clearSelection();
  sqlite3* connection = database().connection();
  dbCompiledQuery compiled = dbPlanQuery(connection, table_, query);
  if (!compiled.ok) {
    reportQueryError(table_, compiled.error, query);
    return 0;
  }
  try {
    dbCountedWindow counted;
    // A non-negative total from the combined statement is used; otherwise the count runs first,
    // and the window is fetched with it.
    if (!compiled.countedSql.empty()) counted = dbRunCompiledQueryCountedWindow(connection, compiled, first, limit);
    if (counted.total >= 0) {
      total_ = static_cast<std::size_t>(counted.total);
      selection_ = std::move(counted.oids);
    } else {
      total_ = static_cast<std::size_t>(dbCountCompiledQuery(connection, compiled));
      selection_ = dbRunCompiledQueryWindow(connection, compiled, first, limit, total_);
    }
  } catch (const dbException& e) {
    if (e.getErrCode() != dbException::QueryError) throw;
    reportQueryError(table_, e.what(), query);
    // Needed because total_ may already hold the count when the window run throws.
    clearSelection();
    return 0;
  }
  // With first=20 and 10 oids kept, gotoIndex(25) fetches selection_[5] and currentIndex reports
  // 20 + current_.
  first_ = selection_.empty() ? 0 : first;
  fetchAt(0);
  return getNumberOfRecords();
}

bool dbAnyCursor::fetchAt(std::size_t index) {
  if (index >= selection_.size()) return false;
  current_ = index;
  return database().fetchRecord(table_, selection_[index], record_, arrays_);
}

bool dbAnyCursor::gotoFirst() { return fetchAt(0); }
bool dbAnyCursor::gotoLast() { return !selection_.empty() && fetchAt(selection_.size() - 1); }
bool dbAnyCursor::gotoNext() { return current_ + 1 < selection_.size() && fetchAt(current_ + 1); }
// After the last row is removed, current_ equals the size, so this check keeps gotoPrev from
// landing on a stale index.
bool dbAnyCursor::gotoPrev() { return current_ > 0 && current_ < selection_.size() && fetchAt(current_ - 1); }
// The first_ check keeps the subtraction from wrapping; fetchAt rejects an index past the window's
// end.
bool dbAnyCursor::gotoIndex(std::size_t index) { return index >= first_ && fetchAt(index - first_); }

bool dbAnyCursor::gotoOid(oid_t oid) {
  auto found = std::find(selection_.begin(), selection_.end(), oid);
  return found != selection_.end() && fetchAt(static_cast<std::size_t>(found - selection_.begin()));
}

bool dbAnyCursor::selectOid(oid_t oid) {
  clearSelection();
  // Oid 0 is never a row: currentOid uses it for "none".
  if (oid == 0 || !database().fetchRecord(table_, oid, record_)) return false;
  selection_.push_back(oid);
  total_ = 1;
  return true;
}

oid_t dbAnyCursor::currentOid() const { return hasCurrent() ? selection_[current_] : 0; }

void dbAnyCursor::update() {
  if (type_ != dbCursorForUpdate)
    throw dbException(dbException::DatabaseError, "update through a read-only cursor on " + table_.getName());
  if (!hasCurrent()) throw dbException(dbException::NoCurrentRecord, "no current record");
  database().updateRecord(table_, selection_[current_], record_);
}

void dbAnyCursor::remove() {
  if (!hasCurrent()) throw dbException(dbException::NoCurrentRecord, "no current record");
  database().removeRecord(table_, selection_[current_]);
  // After the erase, current_ points at the following row; if the removed row was last, nothing is
  // current.
  selection_.erase(selection_.begin() + static_cast<std::ptrdiff_t>(current_));
  --total_;
  fetchAt(current_);
}

void dbAnyCursor::removeAllSelected() {
  dbDatabase& db = database();
  for (oid_t oid : selection_) db.removeRecord(table_, oid);
  // In a window, total_ keeps the rows outside it.
  total_ -= selection_.size();
  selection_.clear();
  first_ = 0;
  current_ = 0;
}

std::string dbAnyCursor::compiledSql(const dbQuery& query) const {
  // Compiled without planning, so no counts run against the database.
  dbCompiledQuery compiled = dbCompileQuery(table_, query);
  return compiled.ok ? compiled.sql : std::string();
}
