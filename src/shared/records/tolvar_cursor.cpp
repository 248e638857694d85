#include "shared/records/tolvar_cursor.h"

tolvarAnyCursor::tolvarAnyCursor(const dbTableDescriptor& table, dbCursorType type, void* record, dbDatabase* db)
    : dbAnyCursor(table, type, record, db) {}

int tolvarAnyCursor::select() {
  position_ = 0;
  return dbAnyCursor::select();
}

int tolvarAnyCursor::select(const dbQuery& query) {
  position_ = 0;
  return dbAnyCursor::select(query);
}

// The selection holds every row's oid, whether or not it came from a
// condition, so any row is reached at once and a row beyond the end is
// refused instead of leaving the cursor on the last one.
bool tolvarAnyCursor::seek(std::size_t n) {
  if (n >= selection_.size() || !gotoIndex(n)) return false;
  position_ = static_cast<uint32_t>(n);
  return true;
}

bool tolvarAnyCursor::next() {
  if (!gotoNext()) return false;
  ++position_;
  return true;
}

bool tolvarAnyCursor::prev() {
  if (!gotoPrev()) return false;
  --position_;
  return true;
}
