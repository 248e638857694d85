#pragma once
// The five lookup tables share one layout; each is its own class and table so
// that references to them stay typed.
#include <cstdint>
#include <string>

#include "db/descriptor.h"

template <class Self>
struct LookupRecord {
  std::string name;
  std::string id;  // a number kept as text
  int32_t oid = 0;  // own oid
  uint8_t version = 0;

  static const dbTableDescriptor& dbDescriptor() {
    // The members belong to this base; the field list wants them as members of Self.
    static const dbTableDescriptor table = dbFieldList<Self>()
        .template field<std::string>("name", &Self::name)
        .template field<std::string>("id", &Self::id)
        .template field<int32_t>("oid", &Self::oid, dbOwnOid)
        .template field<uint8_t>("version", &Self::version)
        // A new row's name must be free and its generated id follows the
        // largest number: both found through an index, whatever the table's
        // size.
        .index({"name"})
        .index({"id"})
        .numberOrderIndex("id")
        .table();
    return table;
  }
};

struct Category : LookupRecord<Category> { static constexpr const char* dbTableName = "Category"; };
struct Type : LookupRecord<Type> { static constexpr const char* dbTableName = "Type"; };
struct Direction : LookupRecord<Direction> { static constexpr const char* dbTableName = "Direction"; };
struct Detail : LookupRecord<Detail> { static constexpr const char* dbTableName = "Detail"; };
struct District : LookupRecord<District> { static constexpr const char* dbTableName = "District"; };
