#include "server/handlers/records/sub_record_parts.h"

#include <limits>
#include <string>

#include "db/cursor.h"
#include "db/exception.h"
#include "shared/wire/record_wire.h"
#include "shared/records/contact.h"
#include "shared/records/employee.h"
#include "shared/records/event.h"

namespace {

template <class T>
void writeCount(const dbArray<dbReference<T>>& refs, WWWconnection& con) {
  if (refs.length() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw dbException(dbException::DatabaseError, "too many sub-records for one reply");
  con.writeInt32(static_cast<int32_t>(refs.length()));
}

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
  writeCount(contacts, con);
  dbCursor<Contact> rows;
  for (const dbReference<Contact>& ref : contacts) {
    con.writeInt32(ref.getOid());
    writeRecord(followReference(rows, ref), con);
  }
}

void writeEventsPart(const dbArray<dbReference<Event>>& events, WWWconnection& con) {
  writeCount(events, con);
  dbCursor<Event> rows;
  dbCursor<Employee> employees;
  for (const dbReference<Event>& ref : events) {
    con.writeInt32(ref.getOid());
    const Event& event = followReference(rows, ref);
    writeRecord(event, con);
    con.writeString(std::string_view(employeeName(employees, event.employee)));
  }
}
