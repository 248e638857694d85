// A new property with the contacts and events entered with it.
#include <cstddef>
#include <string>
#include <vector>

#include "db/datetime.h"
#include "db/exception.h"
#include "server/handlers/records/insert_branches.h"
#include "server/handlers/records/reply_status.h"
#include "shared/rules/rules.h"
#include "shared/rules/write_transaction.h"
#include "shared/wire/record_wire.h"

namespace {

// The fewest bytes a record takes on the wire: a contact is two texts (two
// NULs at least), an event a date, a reference and a text.
constexpr std::size_t smallestContact = 2;
constexpr std::size_t smallestEvent = 4 + 4 + 1;

// Reads a count and that many records. A count that is negative or larger
// than the rest of the message could hold is refused before anything is
// read or allocated, so a bogus count can't make the server build a huge
// list.
template <class T>
std::vector<T> readRecords(void (*reader)(T&, WWWconnection&), std::size_t smallest, WWWconnection& con) {
  const int32_t count = con.readInt32();
  const std::size_t left = con.messageLength() - con.readCursor();
  if (count < 0 || static_cast<std::size_t>(count) > left / smallest)
    throw dbException(dbException::NoCurrentRecord,
                      "insert Property: impossible count " + std::to_string(count) + " of " + T::dbTableName);
  std::vector<T> records(static_cast<std::size_t>(count));
  for (T& record : records) reader(record, con);
  return records;
}

}  // namespace

void insertPropertyRow(Property& record, WWWconnection& con) {
  readProperty(record, con);
  if (!insertRule(record)) {
    // The contacts and events are not read: nothing of the request is created.
    con.writeInt32(reply::refused);
    return;
  }
  // All of the request is read before anything is written, so a request
  // that breaks off half way creates nothing even inside this transaction.
  const std::vector<Contact> contacts = readRecords(readContact, smallestContact, con);
  const std::vector<Event> events = readRecords(readEvent, smallestEvent, con);

  dbDatabase& db = requireWriteTransaction("insert Property");
  const dbReference<Property> row = db.insert(record);
  for (const Contact& contact : contacts) record.contacts.append(db.insert(contact));
  for (const Event& event : events) record.events.append(db.insert(event));
  record.oid = row.getOid();
  record.lastUpdate = dbDateTime::current();
  db.update(row, record);
  con.writeInt32(row.getOid());
}
