#include "shared/records/tolvar_cursor.h"

tolvarAnyCursor::tolvarAnyCursor(const dbTableDescriptor& table, dbCursorType type, void* record, dbDatabase* db)
    : dbAnyCursor(table, type, record, db) {}

int tolvarAnyCursor::select() { return dbAnyCursor::select(); }

int tolvarAnyCursor::select(const dbQuery& query) { return dbAnyCursor::select(query); }

int tolvarAnyCursor::selectWindow(const dbQuery& query, std::size_t first, std::size_t limit) {
  return dbAnyCursor::selectWindow(query, first, limit);
}

// The selection (or the window of it the cursor holds) keeps its rows'
// oids, whether or not they came from a condition, so any row it holds is
// reached at once and a row beyond them is refused instead of leaving the
// cursor on the last one.
bool tolvarAnyCursor::seek(std::size_t n) { return gotoIndex(n); }

bool tolvarAnyCursor::next() { return gotoNext(); }

bool tolvarAnyCursor::prev() { return gotoPrev(); }
