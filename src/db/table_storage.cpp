/*
 * Maps a registered table descriptor onto SQLite tables and statements. The constructor sorts the
 * fields into scalar columns and arrays of references and builds the SQL text for row and
 * side-table operations once. createOrUpgrade brings a file's schema up to the descriptor. The
 * bind, compare and read helpers move values between a record and statement parameters or result
 * columns in scalars order, which every built statement shares. A one-row sequence table hands out
 * oids for the whole database; dbCreateOidSequence must have run on the file before dbNextOid can
 * return a value.
 */
#include "db/table_storage.h"

#include <cstdint>
#include <cstring>
#include <set>

#include "db/sql_names.h"

namespace {
// The CHECK on "id" lets this table hold at most one row, id 1, whose "last" is the highest oid
// handed out so far.
const char* const kSequenceTable = "_kestrelon_oid_sequence";

// Every type not listed here, DateTime among them, is stored as INTEGER.
const char* columnType(dbFieldType type) {
  switch (type) {
    case dbFieldType::Text: return "TEXT";
    case dbFieldType::Real4:
    case dbFieldType::Real8: return "REAL";
    case dbFieldType::ByteArray: return "BLOB";
    default: return "INTEGER";
  }
}

// What a column added to existing rows holds: what an empty record stores.
const char* columnDefault(dbFieldType type) {
  // These literals match emptyValue below, so a row stored before its column was added reads back
  // like a record built without values; for DateTime both are -1.
  switch (type) {
    case dbFieldType::Text: return "''";
    case dbFieldType::Real4:
    case dbFieldType::Real8: return "0.0";
    case dbFieldType::ByteArray: return "x''";
    case dbFieldType::DateTime: return "-1";
    default: return "0";
  }
}

// A Text field named from gives "\"from\" TEXT DEFAULT ''".
std::string columnDefinition(const dbFieldDescriptor& f) {
  return quoteName(f.name) + " " + columnType(f.type) + " DEFAULT " + columnDefault(f.type);
}

// An empty set means no such table exists, because every table made here has at least its row key
// column; createOrUpgrade creates the table in that case. The statement bypasses
// dbConnection::prepare, so it is neither cached nor checked against the work deadline.
std::set<std::string> storedColumns(dbConnection& connection, const std::string& table) {
  std::set<std::string> columns;
  sqlite3_stmt* stmt = nullptr;
  std::string sql = "SELECT name FROM pragma_table_info(?)";
  if (sqlite3_prepare_v2(connection.handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) connection.fail(sql);
  sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  return columns;
}

// Indexes are named without quotes in the table.field form that createOrUpgrade gives its
// single-field indexes.
bool indexExists(dbConnection& connection, const std::string& index) {
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?";
  if (sqlite3_prepare_v2(connection.handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) connection.fail(sql);
  sqlite3_bind_text(stmt, 1, index.c_str(), -1, SQLITE_TRANSIENT);
  const bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return found;
}

// Files made before the layer kept the own oid itself carry an index on it,
// which every insert paid for and no condition reads any more (the row key
// serves). The copies are made to agree with the row key first: a row that
// somehow missed its copy is then found by its oid like every other.
void dropOwnOidIndex(dbConnection& connection, const std::string& table, const std::string& field) {
  // This name has the same form as the single-field indexes that createOrUpgrade builds.
  const std::string index = table + "." + field;
  if (!indexExists(connection, index)) return;
  // IS NOT also treats a NULL copy as different: NULL != 5 is NULL, so no row would match it, but
  // NULL IS NOT 5 is true, and the copy is set to 5.
  connection.exec("UPDATE " + quoteName(table) + " SET " + quoteName(field) + " = " + quoteName(kRowKeyColumn) +
                  " WHERE " + quoteName(field) + " IS NOT " + quoteName(kRowKeyColumn));
  connection.exec("DROP INDEX " + quoteName(index));
}

// readScalars starts each field from this value, so a NULL column reads back as the empty value of
// its type.
dbValue emptyValue(dbFieldType type) {
  switch (type) {
    case dbFieldType::Text:
    case dbFieldType::ByteArray: return std::string();
    case dbFieldType::Real4:
    case dbFieldType::Real8: return 0.0;
    case dbFieldType::DateTime: return int64_t{-1};
    case dbFieldType::ReferenceArray: return std::vector<oid_t>();
    default: return int64_t{0};
  }
}
}  // namespace

// The table is held by reference, so the descriptor must outlive this storage.
dbTableStorage::dbTableStorage(const dbTableDescriptor& t) : table(t) {
  for (const auto& f : table.getFields())
    (f.type == dbFieldType::ReferenceArray ? arrays : scalars).push_back(&f);
  const std::string name = quoteName(table.getName());
  const std::string key = quoteName(kRowKeyColumn);
  std::string columns, marks;
  for (const auto* f : scalars) {
    columns += ", " + quoteName(f->name);
    marks += ", ?";
  }
  // For table T with scalars a and b this gives INSERT INTO "T" ("_oid", "a", "b") VALUES (?, ?,
  // ?). The row key is parameter 1 and the scalars follow from parameter 2.
  insertSql = "INSERT INTO " + name + " (" + key + columns + ") VALUES (?" + marks + ")";
  // Column 0 is the row key and scalar i is column i + 1, which is the layout readScalars reads.
  fetchSql = "SELECT " + key + columns + " FROM " + name + " WHERE " + key + " = ?";
  removeSql = "DELETE FROM " + name + " WHERE " + key + " = ?";
  // The four array vectors have one entry per arrays element, in the same order, so position j in
  // each of them belongs to arrays[j].
  for (const auto* f : arrays) {
    std::string side = quoteName(arrayTableName(table.getName(), f->name));
    arrayInsertSql.push_back("INSERT INTO " + side + " (\"owner\", \"pos\", \"ref\") VALUES (?, ?, ?)");
    arrayRemoveSql.push_back("DELETE FROM " + side + " WHERE \"owner\" = ?");
    // This removes the tail when an array shrinks: going from 5 elements to 3 deletes the rows
    // with pos >= 3 and keeps pos 0 to 2.
    arrayRemoveFromSql.push_back("DELETE FROM " + side + " WHERE \"owner\" = ? AND \"pos\" >= ?");
    arraySelectSql.push_back("SELECT \"ref\" FROM " + side + " WHERE \"owner\" = ? ORDER BY \"pos\"");
  }
}

// Columns are added only when missing, and every CREATE uses IF NOT EXISTS, so a second run on an
// up-to-date file adds nothing.
void dbTableStorage::createOrUpgrade(dbConnection& connection) const {
  const std::string& tableName = table.getName();
  std::set<std::string> stored = storedColumns(connection, tableName);
  if (stored.empty()) {
    // INTEGER PRIMARY KEY makes the row key an alias of SQLite's rowid, so a fetch or delete by
    // key is a direct lookup.
    std::string sql = "CREATE TABLE " + quoteName(tableName) + " (" + quoteName(kRowKeyColumn) + " INTEGER PRIMARY KEY";
    for (const auto* f : scalars) sql += ", " + columnDefinition(*f);
    connection.exec(sql + ")");
  } else {
    // ADD COLUMN with a DEFAULT gives every existing row that default value.
    for (const auto* f : scalars)
      if (!stored.count(f->name))
        connection.exec("ALTER TABLE " + quoteName(tableName) + " ADD COLUMN " + columnDefinition(*f));
  }
  for (const auto* f : arrays) {
    std::string side = arrayTableName(tableName, f->name);
    // With the primary key (owner, pos) and no rowid, an owner's elements are stored together in
    // position order, which arraySelectSql relies on. The ref index serves lookups of the rows
    // that point to a given oid.
    connection.exec("CREATE TABLE IF NOT EXISTS " + quoteName(side) +
                    " (\"owner\" INTEGER NOT NULL, \"pos\" INTEGER NOT NULL, \"ref\" INTEGER NOT NULL,"
                    " PRIMARY KEY (\"owner\", \"pos\")) WITHOUT ROWID");
    connection.exec("CREATE INDEX IF NOT EXISTS " + quoteName(side + ".ref") + " ON " + quoteName(side) +
                    " (\"ref\")");
  }
  // The obsolete own-oid index is dropped before the indexes on declared fields are created.
  for (const auto* f : scalars)
    if (f->isOwnOid()) dropOwnOidIndex(connection, tableName, f->name);
  for (const auto* f : scalars)
    if (f->isIndexed())
      connection.exec("CREATE INDEX IF NOT EXISTS " + quoteName(tableName + "." + f->name) + " ON " +
                      quoteName(tableName) + " (" + quoteName(f->name) + ")");
  // For fields {a, b} on table T this creates index "T.a,b" on ("a", "b").
  for (const auto& fields : table.getIndexes()) {
    std::string name = tableName + ".", columns;
    for (const auto& f : fields) {
      name += (columns.empty() ? "" : ",") + f;
      columns += (columns.empty() ? "" : ", ") + quoteName(f);
    }
    connection.exec("CREATE INDEX IF NOT EXISTS " + quoteName(name) + " ON " + quoteName(tableName) + " (" +
                    columns + ")");
  }
  // Sorting by byte length first and by text second puts digit strings without leading zeros in
  // numeric order: "9", whose length is 1, comes before "10", whose length is 2.
  for (const std::string& field : table.getNumberOrderIndexes())
    connection.exec("CREATE INDEX IF NOT EXISTS " + quoteName(tableName + ".length(" + field + ")," + field) + " ON " +
                    quoteName(tableName) + " (" + byteLengthSql(quoteName(field)) + ", " + quoteName(field) + ")");
}

// The own-oid field takes the oid argument rather than the record's copy, so what gets written
// equals the row key even if the record holds a stale value.
std::vector<dbValue> dbTableStorage::scalarValues(const void* record, oid_t oid) const {
  std::vector<dbValue> values;
  values.reserve(scalars.size());
  for (const auto* f : scalars) values.push_back(f->isOwnOid() ? dbValue(int64_t{oid}) : f->load(record));
  return values;
}

// Texts and byte arrays both arrive as std::string, so the field's type decides between blob and
// text. SQLITE_TRANSIENT makes SQLite copy the bytes before v goes away. A value of any other
// alternative binds nothing, and an unbound parameter is NULL.
void dbTableStorage::bindScalar(sqlite3_stmt* stmt, int index, std::size_t field, const dbValue& v) const {
  if (const auto* n = std::get_if<int64_t>(&v)) {
    sqlite3_bind_int64(stmt, index, *n);
  } else if (const auto* d = std::get_if<double>(&v)) {
    sqlite3_bind_double(stmt, index, *d);
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    if (scalars[field]->type == dbFieldType::ByteArray)
      sqlite3_bind_blob(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
  }
}

void dbTableStorage::bindScalars(sqlite3_stmt* stmt, int first, const void* record, oid_t oid) const {
  // These values die when the call returns; the binding survives only because bindScalar has
  // SQLite copy them.
  const std::vector<dbValue> values = scalarValues(record, oid);
  for (std::size_t i = 0; i < values.size(); ++i) bindScalar(stmt, first + static_cast<int>(i), i, values[i]);
}

// Each comparison checks the storage class before the value: an integer field holding 1 that is
// stored as REAL 1.0 is not storedAs.
bool dbTableStorage::storedAs(sqlite3_stmt* stmt, int column, std::size_t field, const dbValue& v) const {
  const int type = sqlite3_column_type(stmt, column);
  if (const auto* n = std::get_if<int64_t>(&v)) return type == SQLITE_INTEGER && sqlite3_column_int64(stmt, column) == *n;
  if (const auto* d = std::get_if<double>(&v)) return type == SQLITE_FLOAT && sqlite3_column_double(stmt, column) == *d;
  if (const auto* s = std::get_if<std::string>(&v)) {
    // Texts are bound as text and byte arrays as blobs (bindScalar).
    if (type != (scalars[field]->type == dbFieldType::ByteArray ? SQLITE_BLOB : SQLITE_TEXT)) return false;
    const void* bytes = sqlite3_column_blob(stmt, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
    // The memcmp is skipped for size 0 because SQLite returns a null pointer for a zero-length
    // blob.
    return size == s->size() && (size == 0 || std::memcmp(bytes, s->data(), size) == 0);
  }
  return false;
}

// With scalars a, b and c, fields {0, 2} gives UPDATE "T" SET "a" = ?, "c" = ? WHERE "_oid" = ?,
// so the key is parameter fields.size() + 1.
std::string dbTableStorage::updateSqlOf(const std::vector<std::size_t>& fields) const {
  std::string assignments;
  for (std::size_t i : fields) assignments += (assignments.empty() ? "" : ", ") + quoteName(scalars[i]->name) + " = ?";
  return "UPDATE " + quoteName(table.getName()) + " SET " + assignments + " WHERE " + quoteName(kRowKeyColumn) + " = ?";
}

void dbTableStorage::readScalars(sqlite3_stmt* stmt, void* record) const {
  int column = 1;  // column 0 is the row key
  for (const auto* f : scalars) {
    dbValue v = emptyValue(f->type);
    if (sqlite3_column_type(stmt, column) != SQLITE_NULL) {
      switch (f->type) {
        case dbFieldType::Text:
        case dbFieldType::ByteArray: {
          // The bytes are read as a blob so they come back exactly as stored. The length comes
          // from column_bytes, which keeps any zero bytes, and a null pointer for empty data
          // becomes an empty string.
          const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
          v = std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
          break;
        }
        case dbFieldType::Real4:
        case dbFieldType::Real8: v = sqlite3_column_double(stmt, column); break;
        default: v = static_cast<int64_t>(sqlite3_column_int64(stmt, column)); break;
      }
    }
    f->store(record, v);
    ++column;
  }
}

// INSERT OR IGNORE seeds the row only when the table has none, so an existing counter is never
// moved back and oids freed by deletes are never reused. With tables A, where the highest key is
// 7, and B, which is empty, highest nests as max(max(0, 7), 0), so last starts at 7 and the next
// oid is 8.
void dbCreateOidSequence(dbConnection& connection, const std::vector<const dbTableDescriptor*>& tables) {
  connection.exec(std::string("CREATE TABLE IF NOT EXISTS ") + quoteName(kSequenceTable) +
                  " (\"id\" INTEGER PRIMARY KEY CHECK (\"id\" = 1), \"last\" INTEGER NOT NULL)");
  // A file made without the sequence starts it after every oid it holds.
  std::string highest = "0";
  for (const auto* t : tables)
    highest = "max(" + highest + ", (SELECT coalesce(max(" + quoteName(kRowKeyColumn) + "), 0) FROM " +
              quoteName(t->getName()) + "))";
  connection.exec(std::string("INSERT OR IGNORE INTO ") + quoteName(kSequenceTable) + " (\"id\", \"last\") SELECT 1, " +
                  highest);
}

// The counter is incremented and read back in one statement through RETURNING, with no separate
// read step. The statement is cached on the connection, and dbStatementUse resets it when the call
// ends.
oid_t dbNextOid(dbConnection& connection) {
  static const std::string sql = std::string("UPDATE ") + quoteName(kSequenceTable) +
                                 " SET \"last\" = \"last\" + 1 WHERE \"id\" = 1 RETURNING \"last\"";
  dbStatementUse use(connection.prepare(sql));
  if (sqlite3_step(use.get()) != SQLITE_ROW) connection.fail("next oid");
  int64_t next = sqlite3_column_int64(use.get(), 0);
  // oid_t is 32 bits wide, so a value past INT32_MAX raises an error instead of being narrowed.
  if (next > INT32_MAX) throw dbException(dbException::DatabaseError, "no oid is left");
  return static_cast<oid_t>(next);
}
