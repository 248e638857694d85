/*
 * Encodes and decodes the sub-record parts declared in the header: counted lists of contacts and
 * events, with or without each row's oid, and the fixed owner and deal prefixes. Every list is a
 * 4-byte count followed by its entries in order. Writers refuse a count that does not fit an int32
 * before writing anything. Readers refuse a count that is negative or larger than the unread bytes
 * could hold at the smallest entry size, then size the vector once and read each entry over a
 * default-constructed element.
 */
#include "shared/wire/sub_record_wire.h"

#include <cstddef>
#include <limits>

#include "db/exception.h"
#include "shared/wire/record_wire.h"

namespace {

// The fewest bytes an entry takes on the wire: a contact is two texts (two
// NULs at least), an event a date, a reference and a text; an entry of a get
// reply adds its 4-byte oid, an event entry also the employee's name.
constexpr std::size_t smallestContact = 2;
// A 4-byte date stamp, a 4-byte reference oid, and a text that is at least its NUL.
constexpr std::size_t smallestEvent = 4 + 4 + 1;
constexpr std::size_t smallestContactEntry = 4 + smallestContact;
// The entry's 4-byte oid, the event, and the employee name's NUL at least.
constexpr std::size_t smallestEventEntry = 4 + smallestEvent + 1;

// The check comes before writeInt32, so an oversized list leaves no stray count in the output.
void writeCount(WWWconnection& con, std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw dbException(dbException::DatabaseError, "too many sub-records for one message");
  con.writeInt32(static_cast<int32_t>(count));
}

// Dividing the unread length by the smallest entry size cannot overflow, unlike multiplying the
// count by it. Example: 20 bytes left with smallest 6 allows at most 3 entries, so a count of 4 is
// refused.
std::size_t readCount(WWWconnection& con, std::size_t smallest, const char* what) {
  const int32_t count = con.readInt32();
  const std::size_t left = con.messageLength() - con.readCursor();
  // The negative test comes first, so the size_t cast never turns a negative count into a huge
  // one.
  if (count < 0 || static_cast<std::size_t>(count) > left / smallest)
    throw dbException(dbException::NoCurrentRecord, "impossible count " + std::to_string(count) + " of " + what);
  return static_cast<std::size_t>(count);
}

template <class T>
void writeCounted(WWWconnection& con, const std::vector<T>& records) {
  writeCount(con, records.size());
  for (const T& record : records) writeRecord(record, con);
}

template <class T>
std::vector<T> readCounted(WWWconnection& con, std::size_t smallest) {
  // T::dbTableName names the kind of record in the error message.
  std::vector<T> records(readCount(con, smallest, T::dbTableName));
  for (T& record : records) readRecord(record, con);
  return records;
}

}  // namespace

void writeContactsPart(WWWconnection& con, const std::vector<ContactEntry>& contacts) {
  writeCount(con, contacts.size());
  for (const ContactEntry& entry : contacts) {
    // The oid goes before the record, in the same order readContactsPart takes them back.
    con.writeInt32(entry.oid);
    writeContact(entry.contact, con);
  }
}

std::vector<ContactEntry> readContactsPart(WWWconnection& con) {
  std::vector<ContactEntry> contacts(readCount(con, smallestContactEntry, "contacts"));
  for (ContactEntry& entry : contacts) {
    entry.oid = con.readInt32();
    readContact(entry.contact, con);
  }
  return contacts;
}

void writeEventsPart(WWWconnection& con, const std::vector<EventEntry>& events) {
  writeCount(con, events.size());
  for (const EventEntry& entry : events) {
    con.writeInt32(entry.oid);
    writeEvent(entry.event, con);
    // The employee name follows the whole Event record, so a reader must finish readEvent before
    // taking it.
    con.writeString(std::string_view(entry.employeeName));
  }
}

std::vector<EventEntry> readEventsPart(WWWconnection& con) {
  std::vector<EventEntry> events(readCount(con, smallestEventEntry, "events"));
  for (EventEntry& entry : events) {
    entry.oid = con.readInt32();
    readEvent(entry.event, con);
    entry.employeeName = con.readString();
  }
  return events;
}

void writeOwnerPrefix(WWWconnection& con, OwnerPrefix owner) {
  con.writeInt32(owner.property);
  // The version travels as a single byte.
  con.writeUInt8(owner.version);
}

OwnerPrefix readOwnerPrefix(WWWconnection& con) {
  OwnerPrefix owner;
  owner.property = con.readInt32();
  owner.version = con.readUInt8();
  return owner;
}

void writeDealPrefix(WWWconnection& con, oid_t deal) { con.writeInt32(deal); }

oid_t readDealPrefix(WWWconnection& con) { return con.readInt32(); }

void writeCountedContacts(WWWconnection& con, const std::vector<Contact>& contacts) {
  writeCounted(con, contacts);
}
std::vector<Contact> readCountedContacts(WWWconnection& con) {
  return readCounted<Contact>(con, smallestContact);
}
void writeCountedEvents(WWWconnection& con, const std::vector<Event>& events) { writeCounted(con, events); }
std::vector<Event> readCountedEvents(WWWconnection& con) { return readCounted<Event>(con, smallestEvent); }
