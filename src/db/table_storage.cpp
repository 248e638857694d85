#include "db/table_storage.h"

#include <cstdint>
#include <set>

#include "db/sql_names.h"

namespace {
const char* const kSequenceTable = "_kestrelon_oid_sequence";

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
  switch (type) {
    case dbFieldType::Text: return "''";
    case dbFieldType::Real4:
    case dbFieldType::Real8: return "0.0";
    case dbFieldType::ByteArray: return "x''";
    case dbFieldType::DateTime: return "-1";
    default: return "0";
  }
}

std::string columnDefinition(const dbFieldDescriptor& f) {
  return quoteName(f.name) + " " + columnType(f.type) + " DEFAULT " + columnDefault(f.type);
}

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

dbTableStorage::dbTableStorage(const dbTableDescriptor& t) : table(t) {
  for (const auto& f : table.getFields())
    (f.type == dbFieldType::ReferenceArray ? arrays : scalars).push_back(&f);
  const std::string name = quoteName(table.getName());
  const std::string key = quoteName(kRowKeyColumn);
  std::string columns, marks, assignments;
  for (const auto* f : scalars) {
    columns += ", " + quoteName(f->name);
    marks += ", ?";
    assignments += (assignments.empty() ? "" : ", ") + quoteName(f->name) + " = ?";
  }
  insertSql = "INSERT INTO " + name + " (" + key + columns + ") VALUES (?" + marks + ")";
  updateSql = assignments.empty() ? "" : "UPDATE " + name + " SET " + assignments + " WHERE " + key + " = ?";
  fetchSql = "SELECT " + key + columns + " FROM " + name + " WHERE " + key + " = ?";
  removeSql = "DELETE FROM " + name + " WHERE " + key + " = ?";
  existsSql = "SELECT 1 FROM " + name + " WHERE " + key + " = ?";
  for (const auto* f : arrays) {
    std::string side = quoteName(arrayTableName(table.getName(), f->name));
    arrayInsertSql.push_back("INSERT INTO " + side + " (\"owner\", \"pos\", \"ref\") VALUES (?, ?, ?)");
    arrayRemoveSql.push_back("DELETE FROM " + side + " WHERE \"owner\" = ?");
    arraySelectSql.push_back("SELECT \"ref\" FROM " + side + " WHERE \"owner\" = ? ORDER BY \"pos\"");
  }
}

void dbTableStorage::createOrUpgrade(dbConnection& connection) const {
  const std::string& tableName = table.getName();
  std::set<std::string> stored = storedColumns(connection, tableName);
  if (stored.empty()) {
    std::string sql = "CREATE TABLE " + quoteName(tableName) + " (" + quoteName(kRowKeyColumn) + " INTEGER PRIMARY KEY";
    for (const auto* f : scalars) sql += ", " + columnDefinition(*f);
    connection.exec(sql + ")");
  } else {
    for (const auto* f : scalars)
      if (!stored.count(f->name))
        connection.exec("ALTER TABLE " + quoteName(tableName) + " ADD COLUMN " + columnDefinition(*f));
  }
  for (const auto* f : arrays) {
    std::string side = arrayTableName(tableName, f->name);
    connection.exec("CREATE TABLE IF NOT EXISTS " + quoteName(side) +
                    " (\"owner\" INTEGER NOT NULL, \"pos\" INTEGER NOT NULL, \"ref\" INTEGER NOT NULL,"
                    " PRIMARY KEY (\"owner\", \"pos\")) WITHOUT ROWID");
    connection.exec("CREATE INDEX IF NOT EXISTS " + quoteName(side + ".ref") + " ON " + quoteName(side) +
                    " (\"ref\")");
  }
  for (const auto* f : scalars)
    if (f->isIndexed())
      connection.exec("CREATE INDEX IF NOT EXISTS " + quoteName(tableName + "." + f->name) + " ON " +
                      quoteName(tableName) + " (" + quoteName(f->name) + ")");
  for (const auto& fields : table.getIndexes()) {
    std::string name = tableName + ".", columns;
    for (const auto& f : fields) {
      name += (columns.empty() ? "" : ",") + f;
      columns += (columns.empty() ? "" : ", ") + quoteName(f);
    }
    connection.exec("CREATE INDEX IF NOT EXISTS " + quoteName(name) + " ON " + quoteName(tableName) + " (" +
                    columns + ")");
  }
}

void dbTableStorage::bindScalars(sqlite3_stmt* stmt, int first, const void* record) const {
  int index = first;
  for (const auto* f : scalars) {
    dbValue v = f->load(record);
    if (const auto* n = std::get_if<int64_t>(&v)) {
      sqlite3_bind_int64(stmt, index, *n);
    } else if (const auto* d = std::get_if<double>(&v)) {
      sqlite3_bind_double(stmt, index, *d);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      if (f->type == dbFieldType::ByteArray)
        sqlite3_bind_blob(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    }
    ++index;
  }
}

void dbTableStorage::readScalars(sqlite3_stmt* stmt, void* record) const {
  int column = 1;  // column 0 is the row key
  for (const auto* f : scalars) {
    dbValue v = emptyValue(f->type);
    if (sqlite3_column_type(stmt, column) != SQLITE_NULL) {
      switch (f->type) {
        case dbFieldType::Text:
        case dbFieldType::ByteArray: {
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

oid_t dbNextOid(dbConnection& connection) {
  static const std::string sql = std::string("UPDATE ") + quoteName(kSequenceTable) +
                                 " SET \"last\" = \"last\" + 1 WHERE \"id\" = 1 RETURNING \"last\"";
  dbStatementUse use(connection.prepare(sql));
  if (sqlite3_step(use.get()) != SQLITE_ROW) connection.fail("next oid");
  int64_t next = sqlite3_column_int64(use.get(), 0);
  if (next > INT32_MAX) throw dbException(dbException::DatabaseError, "no oid is left");
  return static_cast<oid_t>(next);
}
