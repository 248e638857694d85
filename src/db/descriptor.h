#pragma once
// Tables are registered from field lists: each record class declares its
// fields, in schema order, to a dbTableDescriptor. The store creates one table
// per registered descriptor, with one column per field.
//
// A record class looks like this:
//
//   struct Building {
//     static constexpr const char* dbTableName = "Building";
//     static const dbTableDescriptor& dbDescriptor();   // defined in the .cpp
//     std::string name; dbReference<District> district; ...
//   };
//
//   const dbTableDescriptor& Building::dbDescriptor() {
//     static const dbTableDescriptor table = dbFieldList<Building>()
//         .field("name", &Building::name)
//         .field("district", &Building::district)
//         .table();
//     return table;
//   }
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "db/datetime.h"
#include "db/reference.h"

enum class dbFieldType {
  Text,            // std::string (Big5 bytes)
  Int1,            // int8_t
  Int2,            // int16_t
  Int4,            // int32_t
  Real4,           // float
  Real8,           // double
  Bool,            // bool
  DateTime,        // dbDateTime (stamp; -1 null)
  Reference,       // dbReference<T> (oid; 0 null)
  ReferenceArray,  // dbArray<dbReference<T>> (ordered)
  ByteArray        // dbArray<int8_t> (raw bytes)
};

// A value as it moves between a record member and its column.
//   integers, bools, dates, references -> int64_t
//   reals                              -> double (a float converts exactly)
//   texts and byte arrays              -> std::string
//   arrays of references               -> std::vector<oid_t>
using dbValue = std::variant<int64_t, double, std::string, std::vector<oid_t>>;

// dbOwnOid: the field keeps a copy of the row's own oid. The layer writes it
// (a record inserts with its oid already in it, in one write) and reads a
// condition on it as one on the row key, which needs no index of its own.
// dbTextIndexed: a text that searches match with "like '%...%'": a word
// index narrows such a match to the rows that can hold it (see text_index.h).
enum dbFieldFlags : unsigned { dbNoFlags = 0, dbIndexed = 1, dbOwnOid = 2, dbTextIndexed = 4 };

struct dbFieldDescriptor {
  std::string name;
  dbFieldType type;
  std::string refTableName;  // Reference and ReferenceArray: the table referred to
  unsigned flags = dbNoFlags;
  std::function<dbValue(const void* record)> load;          // member -> value
  std::function<void(void* record, const dbValue&)> store;  // value -> member

  bool isIndexed() const { return (flags & dbIndexed) != 0; }
  bool isOwnOid() const { return (flags & dbOwnOid) != 0; }
  bool isTextIndexed() const { return (flags & dbTextIndexed) != 0; }
};

class dbTableDescriptor {
 public:
  // Registers the descriptor (see registered()). Descriptors live for the whole
  // program, normally as function-local statics, and are never copied.
  dbTableDescriptor(std::string name, std::vector<dbFieldDescriptor> fields,
                    std::function<std::shared_ptr<void>()> makeRecord,
                    std::vector<std::vector<std::string>> indexes = {},
                    std::vector<std::string> numberOrderIndexes = {});
  dbTableDescriptor(const dbTableDescriptor&) = delete;
  dbTableDescriptor& operator=(const dbTableDescriptor&) = delete;

  const std::string& getName() const { return name_; }
  const std::vector<dbFieldDescriptor>& getFields() const { return fields_; }
  const dbFieldDescriptor* findField(std::string_view name) const;
  // Indexes over several fields, each its fields in order (see dbFieldList::index).
  const std::vector<std::vector<std::string>>& getIndexes() const { return indexes_; }
  // Text fields indexed in the order of the numbers they write (see
  // dbFieldList::numberOrderIndex).
  const std::vector<std::string>& getNumberOrderIndexes() const { return numberOrderIndexes_; }
  // A record of the table's class made without values.
  std::shared_ptr<void> makeRecord() const { return makeRecord_(); }

  // Every descriptor made is registered here, once, in order of creation. A
  // database creates the tables of the descriptors registered when it opens.
  static const std::vector<const dbTableDescriptor*>& registered();
  static const dbTableDescriptor* find(std::string_view name);

 private:
  std::string name_;
  std::vector<dbFieldDescriptor> fields_;
  std::function<std::shared_ptr<void>()> makeRecord_;
  std::vector<std::vector<std::string>> indexes_;
  std::vector<std::string> numberOrderIndexes_;
};

namespace dbDetail {
template <class M> struct FieldTraits;
template <> struct FieldTraits<std::string> { static constexpr dbFieldType type = dbFieldType::Text; };
template <> struct FieldTraits<int8_t> { static constexpr dbFieldType type = dbFieldType::Int1; };
template <> struct FieldTraits<uint8_t> { static constexpr dbFieldType type = dbFieldType::Int1; };  // version counters
template <> struct FieldTraits<int16_t> { static constexpr dbFieldType type = dbFieldType::Int2; };
template <> struct FieldTraits<int32_t> { static constexpr dbFieldType type = dbFieldType::Int4; };
template <> struct FieldTraits<float> { static constexpr dbFieldType type = dbFieldType::Real4; };
template <> struct FieldTraits<double> { static constexpr dbFieldType type = dbFieldType::Real8; };
template <> struct FieldTraits<bool> { static constexpr dbFieldType type = dbFieldType::Bool; };
template <> struct FieldTraits<dbDateTime> { static constexpr dbFieldType type = dbFieldType::DateTime; };
template <> struct FieldTraits<dbArray<int8_t>> { static constexpr dbFieldType type = dbFieldType::ByteArray; };
template <class T> struct FieldTraits<dbReference<T>> {
  static constexpr dbFieldType type = dbFieldType::Reference;
  static const char* refTable() { return T::dbTableName; }
};
template <class T> struct FieldTraits<dbArray<dbReference<T>>> {
  static constexpr dbFieldType type = dbFieldType::ReferenceArray;
  static const char* refTable() { return T::dbTableName; }
};

template <class M> dbValue toValue(const M& m) {
  if constexpr (std::is_same_v<M, std::string>) return m;
  else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>) return static_cast<double>(m);
  else if constexpr (std::is_same_v<M, dbDateTime>) return static_cast<int64_t>(m.stamp);
  else if constexpr (std::is_same_v<M, dbArray<int8_t>>)
    return std::string(reinterpret_cast<const char*>(m.get()), m.length());
  else if constexpr (FieldTraits<M>::type == dbFieldType::Reference) return static_cast<int64_t>(m.getOid());
  else if constexpr (FieldTraits<M>::type == dbFieldType::ReferenceArray) {
    std::vector<oid_t> oids;
    oids.reserve(m.length());
    for (const auto& r : m) oids.push_back(r.getOid());
    return oids;
  } else return static_cast<int64_t>(m);
}

template <class M> void fromValue(M& m, const dbValue& v) {
  if constexpr (std::is_same_v<M, std::string>) m = std::get<std::string>(v);
  else if constexpr (std::is_same_v<M, float> || std::is_same_v<M, double>) m = static_cast<M>(std::get<double>(v));
  else if constexpr (std::is_same_v<M, dbDateTime>) m.stamp = static_cast<int32_t>(std::get<int64_t>(v));
  else if constexpr (std::is_same_v<M, dbArray<int8_t>>) {
    const auto& s = std::get<std::string>(v);
    m = dbArray<int8_t>(reinterpret_cast<const int8_t*>(s.data()), s.size());
  } else if constexpr (FieldTraits<M>::type == dbFieldType::Reference) m = M(static_cast<oid_t>(std::get<int64_t>(v)));
  else if constexpr (FieldTraits<M>::type == dbFieldType::ReferenceArray) {
    m.clear();
    for (oid_t o : std::get<std::vector<oid_t>>(v)) m.append(typename std::decay_t<decltype(m[0])>(o));
  } else if constexpr (std::is_same_v<M, bool>) m = std::get<int64_t>(v) != 0;
  else m = static_cast<M>(std::get<int64_t>(v));
}
}  // namespace dbDetail

// Builds a table descriptor from member pointers, in schema order.
template <class Rec>
class dbFieldList {
 public:
  template <class M>
  dbFieldList& field(const char* name, M Rec::*member, unsigned flags = dbNoFlags) {
    using Traits = dbDetail::FieldTraits<M>;
    dbFieldDescriptor f;
    f.name = name;
    f.type = Traits::type;
    if constexpr (Traits::type == dbFieldType::Reference || Traits::type == dbFieldType::ReferenceArray)
      f.refTableName = Traits::refTable();
    f.flags = flags;
    f.load = [member](const void* rec) { return dbDetail::toValue(static_cast<const Rec*>(rec)->*member); };
    f.store = [member](void* rec, const dbValue& v) { dbDetail::fromValue(static_cast<Rec*>(rec)->*member, v); };
    fields_.push_back(std::move(f));
    return *this;
  }

  // An index over several fields, in this order: a select ordered by them
  // (ascending or descending) reads the index instead of sorting the table.
  dbFieldList& index(std::initializer_list<const char*> fields) {
    indexes_.emplace_back(fields.begin(), fields.end());
    return *this;
  }

  // An index over a text field by its length in bytes, then its text: the
  // order of the numbers its digits write, so that a select ordered by
  // "length(field), field" (ascending or descending) reads the index
  // instead of sorting the table.
  dbFieldList& numberOrderIndex(const char* field) {
    numberOrderIndexes_.emplace_back(field);
    return *this;
  }

  dbTableDescriptor table() const {
    return dbTableDescriptor(Rec::dbTableName, fields_, [] { return std::shared_ptr<void>(std::make_shared<Rec>()); },
                             indexes_, numberOrderIndexes_);
  }

 private:
  std::vector<dbFieldDescriptor> fields_;
  std::vector<std::vector<std::string>> indexes_;
  std::vector<std::string> numberOrderIndexes_;
};
