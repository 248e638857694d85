#include "server/handlers/records/sub_record_parts.h"

#include <string>
#include <vector>

#include "db/cursor.h"
#include "db/exception.h"
#include "shared/records/contact.h"
#include "shared/records/employee.h"
#include "shared/records/event.h"
#include "shared/wire/sub_record_wire.h"

namespace {

// Counts above what one reply can carry are refused by the wire writers.
// A sub-record the owner's array names must exist; one that doesn't is a
// damaged owner and fails the command rather than sending a made-up row.
template <class T>
const T& followReference(dbCursor<T>& rows, dbReference<T> ref) {
  if (rows.at(ref) == nullptr)
    throw dbException(dbException::NoCurrentRecord,
                      std::string(T::dbTableName) + " row " + std::to_string(ref.getOid()) + " is missing");
  return rows.currentRecord();
}

// The rules let an employee be deleted while events still name them; such an
// event (and one that names no one) is sent with an empty name.
std::string employeeName(dbCursor<Employee>& employees, dbReference<Employee> ref) {
  if (ref.isNull() || employees.at(ref) == nullptr) return {};
  return employees->name;
}

}  // namespace

void writeContactsPart(const dbArray<dbReference<Contact>>& contacts, WWWconnection& con) {
  std::vector<ContactEntry> entries;
  entries.reserve(contacts.length());
  dbCursor<Contact> rows;
  for (const dbReference<Contact>& ref : contacts)
    entries.push_back({.oid = ref.getOid(), .contact = followReference(rows, ref)});
  writeContactsPart(con, entries);
}

void writeEventsPart(const dbArray<dbReference<Event>>& events, WWWconnection& con) {
  std::vector<EventEntry> entries;
  entries.reserve(events.length());
  dbCursor<Event> rows;
  dbCursor<Employee> employees;
  for (const dbReference<Event>& ref : events) {
    const Event& event = followReference(rows, ref);
    entries.push_back({.oid = ref.getOid(), .event = event, .employeeName = employeeName(employees, event.employee)});
  }
  writeEventsPart(con, entries);
}
