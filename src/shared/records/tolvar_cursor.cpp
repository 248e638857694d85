#include "shared/records/tolvar_cursor.h"

tolvarAnyCursor::tolvarAnyCursor(const dbTableDescriptor& table, dbCursorType type, void* record, dbDatabase* db)
    : dbAnyCursor(table, type, record, db) {}

int tolvarAnyCursor::select() { return dbAnyCursor::select(); }

int tolvarAnyCursor::select(const dbQuery& query) { return dbAnyCursor::select(query); }

// The selection holds every row's oid, whether or not it came from a
// condition, so any row is reached at once and a row beyond the end is
// refused instead of leaving the cursor on the last one.
bool tolvarAnyCursor::seek(std::size_t n) { return n < selection_.size() && gotoIndex(n); }

bool tolvarAnyCursor::next() { return gotoNext(); }

bool tolvarAnyCursor::prev() { return gotoPrev(); }
