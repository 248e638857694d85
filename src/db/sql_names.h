#pragma once
// How the layer names what it stores: every identifier quoted (fields are
// called "from", "to", "key"...), the row key apart from any field a class
// declares (a class may keep a copy of its own oid in a field named "oid"),
// and one side table per array of references.
#include <string>
#include <string_view>

inline constexpr const char* kRowKeyColumn = "_oid";

inline std::string quoteName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A text column's length in bytes (a Big5 character counts two), written
// the same wherever it is used, so that an index on it serves a query that
// orders by it.
inline std::string byteLengthSql(std::string_view column) {
  return "length(CAST(" + std::string(column) + " AS BLOB))";
}

// The side table of an array of references: (owner, pos, ref), one row per
// element, so conditions on the elements are joins and the order is kept.
inline std::string arrayTableName(std::string_view table, std::string_view field) {
  return std::string(table) + "." + std::string(field);
}
