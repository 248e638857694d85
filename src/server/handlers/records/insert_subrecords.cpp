// Contacts and events under a property, and contacts under a sale deal.
#include <cstddef>

#include "db/cursor.h"
#include "server/handlers/records/insert_branches.h"
#include "server/handlers/records/owner_stamp.h"
#include "server/handlers/records/reply_status.h"
#include "server/handlers/records/stored_rows.h"
#include "shared/records/history.h"
#include "shared/rules/write_transaction.h"
#include "shared/wire/record_wire.h"

namespace {

// Runs the owner check on the property oid and version the request carries;
// on -2 or -3 replies it and answers false, and nothing is read or created.
bool ownerPassed(OwnerProperty& owner, WWWconnection& con) {
  const int32_t status = owner.checkRequested(con);
  if (status == reply::done) return true;
  con.writeInt32(status);
  return false;
}

// Events run newest first: the new one goes before the first stored event
// dated earlier than it, so it follows stored events of the same second.
std::size_t eventPlace(dbDatabase& db, const dbArray<dbReference<Event>>& events, dbDateTime date) {
  Event stored;
  for (std::size_t i = 0; i < events.length(); ++i) {
    // An entry that names no row has no date to compare: walk past it.
    if (db.get(events[i], stored) && stored.transDate.stamp < date.stamp) return i;
  }
  return events.length();
}

}  // namespace

void insertPropertyContact(WWWconnection& con) {
  OwnerProperty owner;
  if (!ownerPassed(owner, con)) return;
  Contact contact;
  readContact(contact, con);
  dbDatabase& db = requireWriteTransaction("insert Contact");
  const dbReference<Contact> row = db.insert(contact);
  con.writeInt32(row.getOid());
  owner.row().contacts.append(row);
  owner.stamp(con);
}

void insertPropertyEvent(WWWconnection& con) {
  OwnerProperty owner;
  if (!ownerPassed(owner, con)) return;
  Event event;
  readEvent(event, con);
  dbDatabase& db = requireWriteTransaction("insert Event");
  const dbReference<Event> row = db.insert(event);
  con.writeInt32(row.getOid());
  auto& events = owner.row().events;
  events.insert(row, eventPlace(db, events, event.transDate));
  owner.stamp(con);
}

// A sale deal's contact: no version and no stamp, the deal is not versioned.
void insertHistoryContact(WWWconnection& con) {
  const oid_t dealOid = con.readInt32();
  dbCursor<History> deal(dbCursorForUpdate);
  if (!selectByOid(deal, dealOid)) {
    con.writeInt32(reply::refused);
    return;
  }
  Contact contact;
  readContact(contact, con);
  dbDatabase& db = requireWriteTransaction("insert HistoryContact");
  const dbReference<Contact> row = db.insert(contact);
  con.writeInt32(row.getOid());
  deal->contacts.append(row);
  deal.update();
}
