#pragma once
// Cursors: a selection keeps the selected rows' oids in order (ties of the sort
// keys broken by oid), so its count is its size and any row can be made current
// at once. The current row is fetched into the cursor's record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/query.h"

enum dbCursorType { dbCursorViewOnly, dbCursorForUpdate };

class dbAnyCursor {
 public:
  // db: the database to use; null means the calling thread's database.
  dbAnyCursor(const dbTableDescriptor& table, dbCursorType type, void* record, dbDatabase* db = nullptr);
  virtual ~dbAnyCursor() = default;

  // Select all rows (oid order) or the rows a condition selects; the first row
  // becomes current. A malformed condition writes one line on stderr and
  // selects no row. Result: the number of rows selected.
  int select();
  int select(const dbQuery& query);
  // The same rows as select(query), the first `limit` of them at most, for a
  // rule's lookup (a name, a flat, the highest id) run on every write:
  // nothing is counted to choose a plan, and the statement stays prepared
  // on the connection for the next lookup, so the query's text must be one
  // of a fixed few. Result: the number of rows selected.
  int selectForRule(const dbQuery& query, int64_t limit = -1);
  // Counts the rows the query selects but keeps only a window of them: rows
  // first .. first+limit-1 in the query's order (fewer at its end), the first
  // of them current. Row indices stay those of the whole selection, so row
  // first is row first whether it came alone or with all the others. Same
  // result as select(query).
  int selectWindow(const dbQuery& query, std::size_t first, std::size_t limit);
  // The number of rows selected (the whole selection, also for a window).
  int getNumberOfRecords() const { return static_cast<int>(total_); }
  bool isEmpty() const { return total_ == 0; }
  // True when the last select was of all rows, without a condition.
  bool selectedAll() const { return selectedAll_; }
  // From now on rows are fetched without their arrays of references (left
  // as they are in the record): for readers that never look at them.
  void skipArrays() { arrays_ = dbDatabase::Arrays::skipped; }

  // Moving; each fetches the row it lands on. False when there is no such row.
  bool gotoFirst();
  bool gotoLast();
  bool gotoNext();
  bool gotoPrev();
  bool gotoIndex(std::size_t index);  // row index within the selection (inside the window)
  bool gotoOid(oid_t oid);            // the selected row with this oid
  bool selectOid(oid_t oid);          // selects exactly the row with this oid
  bool hasCurrent() const { return current_ < selection_.size(); }
  std::size_t currentIndex() const { return first_ + current_; }
  oid_t currentOid() const;  // 0 when none

  // Writes the record to the current row (cursor for update).
  void update();
  // Removes the current row; the next row becomes current.
  void remove();
  // Removes every selected row.
  void removeAllSelected();

  // The SQL a query compiles to on this table, for diagnostics and benchmarks;
  // empty when the query is malformed.
  std::string compiledSql(const dbQuery& query) const;

 protected:
  dbDatabase& database() const;
  // Makes the window's row index current and fetches it; false when there is
  // no such row.
  bool fetchAt(std::size_t index);
  // Forgets what was selected.
  void clearSelection();
  const dbTableDescriptor& table_;
  dbCursorType type_;
  void* record_;
  dbDatabase* db_;
  std::vector<oid_t> selection_;  // the selected rows, or a window of them
  std::size_t first_ = 0;         // the selection's index of selection_[0]
  std::size_t total_ = 0;         // the number of rows selected
  std::size_t current_ = 0;       // index within selection_
  bool selectedAll_ = false;
  dbDatabase::Arrays arrays_ = dbDatabase::Arrays::fetched;
};

template <class T>
class dbCursor : public dbAnyCursor {
 public:
  explicit dbCursor(dbCursorType type = dbCursorViewOnly, dbDatabase* db = nullptr)
      : dbAnyCursor(T::dbDescriptor(), type, &record_, db) {}

  // The current record, or null.
  T* get() { return hasCurrent() ? &record_ : nullptr; }
  // The current record; dbException(0) when there is none.
  T* operator->() { return &currentRecord(); }
  T& currentRecord() {
    if (!hasCurrent()) throw dbException(dbException::NoCurrentRecord, "no current record");
    return record_;
  }
  T* next() { return gotoNext() ? &record_ : nullptr; }
  T* prev() { return gotoPrev() ? &record_ : nullptr; }
  // Makes the row with this reference current, whatever was selected: the
  // selection becomes that one row. Null (and an empty selection) when the
  // table has no such row.
  T* at(dbReference<T> ref) { return selectOid(ref.getOid()) ? &record_ : nullptr; }
  dbReference<T> currentId() const { return dbReference<T>(currentOid()); }

 private:
  T record_{};
};
