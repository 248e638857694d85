#pragma once
// The rows a list row refers to (category, type, detail, building, district,
// employee, a deal's property), fetched once per request each: a page often
// names the same few lookups over and over. A reference that names no row
// reads as an empty row, so its name is "" and the list goes on.
#include <map>
#include <memory>
#include <string>

#include "db/database.h"
#include "db/reference.h"
#include "shared/records/records.h"

class ReferredRows {
 public:
  // The name field of the row the reference names; "" when there is none.
  template <class T>
  const std::string& name(dbReference<T> ref) {
    return row(ref).name;
  }
  // The row itself; a record made without values when there is none.
  template <class T>
  const T& row(dbReference<T> ref) {
    auto& rows = cache<T>();
    auto found = rows.find(ref.getOid());
    if (found == rows.end()) found = rows.emplace(ref.getOid(), fetch(ref)).first;
    return found->second;
  }

 private:
  template <class T>
  static T fetch(dbReference<T> ref) {
    T record{};
    // List rows show names and numbers, never a row's contacts or events.
    if (!ref.isNull() && !dbDatabase::attachedDatabase().get(ref, record, dbDatabase::Arrays::skipped)) record = T{};
    return record;
  }
  template <class T>
  std::map<oid_t, T>& cache() {
    auto& slot = caches_[&T::dbDescriptor()];
    if (!slot) slot = std::make_shared<std::map<oid_t, T>>();
    return *std::static_pointer_cast<std::map<oid_t, T>>(slot);
  }

  std::map<const dbTableDescriptor*, std::shared_ptr<void>> caches_;
};
