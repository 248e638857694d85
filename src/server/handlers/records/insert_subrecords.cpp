// Contacts and events under a property, and contacts under a sale deal.
#include <cstddef>

#include "db/cursor.h"
#include "server/handlers/records/insert_branches.h"
#include "server/handlers/records/owner_stamp.h"
#include "server/handlers/records/session_rights.h"
#include "server/handlers/records/stored_row_lookup.h"
#include "shared/protocol/protocol.h"
#include "shared/records/history.h"
#include "shared/rules/write_transaction.h"
#include "shared/wire/record_wire.h"
#include "shared/wire/sub_record_wire.h"

namespace {

// Runs the owner check on the property oid and version the request carries;
// on -2 or -3 replies it and answers false, and nothing is read or created.
bool ownerPassed(OwnerProperty& owner, WWWconnection& con) {
  const int32_t status = owner.checkRequested(con);
  if (status == reply::done) return true;
  con.writeInt32(status);
  return false;
}

// Who noted a new event is the session's employee, whatever the request says.
void stampNew(Contact&, const WWWconnection&) {}
void stampNew(Event& event, const WWWconnection& con) { event.employee = sessionEmployeeRef(con); }

// Reads the record from the request, inserts it and replies its new oid.
template <class T>
dbReference<T> insertRequested(T& record, const char* what, WWWconnection& con) {
  readRecord(record, con);
  stampNew(record, con);
  const dbReference<T> row = requireWriteTransaction(what).insert(record);
  con.writeInt32(row.getOid());
  return row;
}

// Events run newest first: the new one goes before the first stored event
// dated earlier than it, so it follows stored events of the same second.
std::size_t eventPlace(const dbArray<dbReference<Event>>& events, dbDateTime date) {
  dbCursor<Event> stored;
  for (std::size_t i = 0; i < events.length(); ++i) {
    // An entry that names no row has no date to compare: walk past it.
    if (stored.at(events[i]) != nullptr && stored->transDate.stamp < date.stamp) return i;
  }
  return events.length();
}

}  // namespace

void insertPropertyContact(WWWconnection& con) {
  OwnerProperty owner;
  if (!ownerPassed(owner, con)) return;
  Contact contact;
  owner.row().contacts.append(insertRequested(contact, "insert Contact", con));
  owner.stamp(con);
}

void insertPropertyEvent(WWWconnection& con) {
  OwnerProperty owner;
  if (!ownerPassed(owner, con)) return;
  Event event;
  const dbReference<Event> row = insertRequested(event, "insert Event", con);
  auto& events = owner.row().events;
  events.insert(row, eventPlace(events, event.transDate));
  owner.stamp(con);
}

// A sale deal's contact: no version and no stamp, the deal is not versioned.
void insertHistoryContact(WWWconnection& con) {
  const oid_t dealOid = readDealPrefix(con);
  dbCursor<History> deal(dbCursorForUpdate);
  if (!selectByOid(deal, dealOid)) {
    con.writeInt32(reply::refused);
    return;
  }
  Contact contact;
  deal->contacts.append(insertRequested(contact, "insert HistoryContact", con));
  deal.update();
}
