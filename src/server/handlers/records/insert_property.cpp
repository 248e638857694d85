// A new property with the contacts and events entered with it.
#include <vector>

#include "db/datetime.h"
#include "server/handlers/records/insert_branches.h"
#include "server/handlers/records/session_rights.h"
#include "shared/protocol/protocol.h"
#include "shared/rules/rules.h"
#include "shared/rules/write_transaction.h"
#include "shared/wire/record_wire.h"
#include "shared/wire/sub_record_wire.h"

// Who created the property, who changed it last and who noted its events is
// the session's employee, whatever the request names.
void insertPropertyRow(Property& record, WWWconnection& con) {
  readProperty(record, con);
  const dbReference<Employee> employee = sessionEmployeeRef(con);
  record.createEmployee = employee;
  record.updateEmployee = employee;
  if (!insertRule(record)) {
    // The contacts and events are not read: nothing of the request is created.
    con.writeInt32(reply::refused);
    return;
  }
  // All of the request is read before anything is written, so a request
  // that breaks off half way creates nothing even inside this transaction.
  const std::vector<Contact> contacts = readCountedContacts(con);
  std::vector<Event> events = readCountedEvents(con);
  for (Event& event : events) event.employee = employee;

  dbDatabase& db = requireWriteTransaction("insert Property");
  // The property's oid comes first, its sub-records' after it; the row is
  // written once, with them in its arrays.
  const dbReference<Property> row(db.allocateOid());
  for (const Contact& contact : contacts) record.contacts.append(db.insert(contact));
  for (const Event& event : events) record.events.append(db.insert(event));
  record.oid = row.getOid();
  record.lastUpdate = dbDateTime::current();
  db.insertAt(row, record);
  con.writeInt32(row.getOid());
}
