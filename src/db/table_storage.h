#pragma once
// How one registered table is stored: a table of the same name keyed by the
// row's oid, one column per scalar field, one side table per array of
// references; the statements that move a record in and out; and the schema
// steps that create the table or add the fields an older file lacks.
#include <string>
#include <vector>

#include "db/sqlite_connection.h"
#include "db/descriptor.h"

struct dbTableStorage {
  explicit dbTableStorage(const dbTableDescriptor& table);

  const dbTableDescriptor& table;
  std::vector<const dbFieldDescriptor*> scalars;  // columns, in schema order
  std::vector<const dbFieldDescriptor*> arrays;   // side tables
  std::string insertSql, fetchSql, removeSql;
  // Per array: insert one element; remove all, or those from a position on; select in order.
  std::vector<std::string> arrayInsertSql, arrayRemoveSql, arrayRemoveFromSql, arraySelectSql;

  // Creates what is missing: the table, new columns (with the value a record
  // made without values would read back), side tables, indexes. Columns the
  // class no longer declares stay as they are.
  void createOrUpgrade(dbConnection& connection) const;

  // The values of the record's scalar fields, in scalars order; a field
  // that keeps the row's own oid gives `oid`.
  std::vector<dbValue> scalarValues(const void* record, oid_t oid) const;
  // Binds the scalar fields of the record from parameter index first on.
  void bindScalars(sqlite3_stmt* stmt, int first, const void* record, oid_t oid) const;
  // Binds the value of scalars[field] to parameter index.
  void bindScalar(sqlite3_stmt* stmt, int index, std::size_t field, const dbValue& value) const;
  // True when column `column` of a fetched row holds exactly the value of
  // scalars[field], stored as its type: a text another program left as a
  // blob is not, so saving its row writes it back as text.
  bool storedAs(sqlite3_stmt* stmt, int column, std::size_t field, const dbValue& value) const;
  // UPDATE of the scalars at these positions (in scalars order); the row key
  // is the parameter after them.
  std::string updateSqlOf(const std::vector<std::size_t>& fields) const;
  // Stores the columns of a fetched row (in scalars order) into the record.
  void readScalars(sqlite3_stmt* stmt, void* record) const;
};

// The database-wide oid sequence: created with the schema, never reused.
void dbCreateOidSequence(dbConnection& connection, const std::vector<const dbTableDescriptor*>& tables);
oid_t dbNextOid(dbConnection& connection);
