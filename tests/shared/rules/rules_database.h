#pragma once
// A real database file in a fresh temporary folder, with a write transaction
// open as a handler would have it when it calls a rule.
#include <string>

#include "db/db.h"
#include "platform/big5.h"
#include "shared/records/records.h"
#include "support/temp_database.h"

class RulesDatabase : public TempDatabaseTest {
 protected:
  // Stores a main-table row the way the insert handler does: with its own oid.
  template <class T>
  dbReference<T> store(T record) {
    dbReference<T> ref = db_.insert(record);
    record.oid = ref.getOid();
    db_.update(ref, record);
    return ref;
  }

  // Stores a contact or event row (they keep no oid of their own).
  template <class T>
  dbReference<T> storePlain(const T& record) {
    return db_.insert(record);
  }

  template <class T>
  int rowCount() {
    dbCursor<T> rows;
    return rows.select();
  }

  template <class T>
  bool exists(dbReference<T> ref) {
    T record{};
    return db_.get(ref, record);
  }

  template <class T>
  T fetch(dbReference<T> ref) {
    T record{};
    EXPECT_TRUE(db_.get(ref, record));
    return record;
  }
};

template <class T>
T named(std::string name, std::string id = {}) {
  T record{};
  record.name = std::move(name);
  record.id = std::move(id);
  return record;
}
