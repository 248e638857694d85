#pragma once
// Rows written straight into a test server's database, for tests of the
// commands that read and change them; and stored rows read back for checks.
// Each call is its own committed transaction on the calling thread.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/cursor.h"
#include "db/database.h"
#include "shared/records/records.h"

namespace recordseed {

// Main rows keep their own oid in their `oid` field, as the insert command
// stores them; contacts and events have no such field.
template <class T> concept KeepsOwnOid = requires(T t) { t.oid; };

class RecordSeed {
 public:
  explicit RecordSeed(dbDatabase& database) : db_(database) {}

  template <class T>
  oid_t add(T record) {
    Write write(db_);
    const dbReference<T> ref = db_.insert(record);
    if constexpr (KeepsOwnOid<T>) {
      record.oid = ref.getOid();
      db_.update(ref, record);
    }
    write.commit();
    return ref.getOid();
  }

  // A property (or deal) with new contact and event rows in its arrays.
  template <class Owner>
  oid_t addWith(Owner owner, const std::vector<Contact>& contacts, const std::vector<Event>& events) {
    for (const Contact& c : contacts) owner.contacts.append(dbReference<Contact>(add(c)));
    for (const Event& e : events) owner.events.append(dbReference<Event>(add(e)));
    return add(std::move(owner));
  }
  oid_t addRentWith(Rent deal, const std::vector<Event>& events) {
    for (const Event& e : events) deal.events.append(dbReference<Event>(add(e)));
    return add(std::move(deal));
  }

  // The stored row; throws when there is none.
  template <class T>
  T get(oid_t oid) {
    T record{};
    if (!find(oid, record)) throw std::runtime_error(std::string("no ") + T::dbTableName + " row " + std::to_string(oid));
    return record;
  }
  template <class T>
  bool exists(oid_t oid) {
    T record{};
    return find(oid, record);
  }
  template <class T>
  int count() {
    db_.beginTransaction(dbSharedLock);
    dbCursor<T> rows(dbCursorViewOnly, &db_);
    const int n = rows.select();
    db_.commit();
    return n;
  }

  // Every stored row of the table, in oid order.
  template <class T>
  std::vector<T> all() {
    std::vector<T> rows;
    db_.beginTransaction(dbSharedLock);
    {
      dbCursor<T> cursor(dbCursorViewOnly, &db_);
      if (cursor.select() > 0) {
        do rows.push_back(*cursor.get());
        while (cursor.next() != nullptr);
      }
    }
    db_.commit();
    return rows;
  }

  // Changes a stored row in place.
  template <class T, class Change>
  void change(oid_t oid, Change change) {
    T record = get<T>(oid);
    change(record);
    Write write(db_);
    db_.update(dbReference<T>(oid), record);
    write.commit();
  }

 private:
  struct Write {
    explicit Write(dbDatabase& d) : db(d) { db.beginTransaction(dbExclusiveLock); }
    ~Write() { if (!done) db.rollback(); }
    void commit() { db.commit(); done = true; }
    dbDatabase& db;
    bool done = false;
  };

  template <class T>
  bool find(oid_t oid, T& record) {
    db_.beginTransaction(dbSharedLock);
    const bool found = db_.get(dbReference<T>(oid), record);
    db_.commit();
    return found;
  }

  dbDatabase& db_;
};

}  // namespace recordseed
