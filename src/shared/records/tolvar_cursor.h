#pragma once
// Cursors that know the index of their current row within the selection, so
// a paged list can go straight to the first row of its page.
#include <cstddef>
#include <cstdint>

#include "db/cursor.h"
#include "db/exception.h"

class tolvarAnyCursor : protected dbAnyCursor {
 public:
  tolvarAnyCursor(const dbTableDescriptor& table, dbCursorType type, void* record, dbDatabase* db = nullptr);

  // Position 0, then the selection of all rows or of the rows the condition
  // selects. Result: the number of rows selected.
  int select();
  int select(const dbQuery& query);
  // As select(query), holding only rows first .. first+limit-1 of the
  // selection (a page): the count is the whole selection's, and row n keeps
  // its index n. Seeking a row outside the window fails.
  int selectWindow(const dbQuery& query, std::size_t first, std::size_t limit);

  // Makes row n of the selection current: true exactly when that row exists.
  // On false the cursor stays where it was.
  bool seek(std::size_t n);
  // Steps to the next or previous row; false (and no move) at the end.
  bool next();
  bool prev();
  // Index of the current row within the selection, 0 for the first. It is the
  // underlying cursor's own index, so no step (including a removal) can make
  // the two disagree.
  uint32_t position() const { return static_cast<uint32_t>(currentIndex()); }

  using dbAnyCursor::getNumberOfRecords;
  using dbAnyCursor::hasCurrent;
  using dbAnyCursor::isEmpty;
  using dbAnyCursor::remove;
  using dbAnyCursor::removeAllSelected;
  using dbAnyCursor::currentOid;
  using dbAnyCursor::selectedAll;
  using dbAnyCursor::skipArrays;
  using dbAnyCursor::update;
};

template <class T>
class tolvarCursor : public tolvarAnyCursor {
 public:
  explicit tolvarCursor(dbCursorType type = dbCursorViewOnly, dbDatabase* db = nullptr)
      : tolvarAnyCursor(T::dbDescriptor(), type, &record_, db) {}

  // Row n of the selection, or null when there is none.
  T* at(std::size_t n) { return seek(n) ? &record_ : nullptr; }
  T* next() { return tolvarAnyCursor::next() ? &record_ : nullptr; }
  T* prev() { return tolvarAnyCursor::prev() ? &record_ : nullptr; }
  // The current record, or null.
  T* get() { return hasCurrent() ? &record_ : nullptr; }
  // The current record; dbException(0) when there is none.
  T& currentRecord() {
    if (!hasCurrent()) throw dbException(dbException::NoCurrentRecord, "no current record");
    return record_;
  }
  T* operator->() { return &currentRecord(); }
  dbReference<T> currentId() const { return dbReference<T>(currentOid()); }

 private:
  T record_{};
};
