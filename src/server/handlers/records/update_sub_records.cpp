// Update branches of the records reached through an owner, and of the deals.
// Changes under a property carry the property's version and stamp it; sale
// and rent deals have no version of their own and stamp nothing.
#include "db/cursor.h"
#include "server/handlers/records/owner_stamp.h"
#include "server/handlers/records/record_branches.h"
#include "server/handlers/records/stored_rows.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"
#include "shared/wire/sub_record_wire.h"

namespace {

// Reads the sub-record from the request over the row that `refs` names at
// the position of `oid`. False when the owner's array does not name it.
template <class T>
bool updateNamedRow(const dbArray<dbReference<T>>& refs, oid_t oid, WWWconnection& con) {
  if (!positionIn(refs, oid)) return false;
  dbCursor<T> rows(dbCursorForUpdate);
  if (rows.at(dbReference<T>(oid)) == nullptr) return false;
  readRecord(rows.currentRecord(), con);
  rows.update();
  return true;
}

// A property's contact or event: owner check, change, owner stamp.
template <class T>
void updateUnderProperty(dbArray<dbReference<T>> Property::*array, oid_t oid, WWWconnection& con) {
  OwnerProperty owner;
  if (const int32_t status = owner.checkRequested(con); status != reply::done) return con.writeInt32(status);
  if (!updateNamedRow(owner.row().*array, oid, con)) return con.writeInt32(reply::refused);
  owner.stamp(con);
  con.writeInt32(reply::done);
}

}  // namespace

void updateContactRow(oid_t contact, WWWconnection& con) { updateUnderProperty(&Property::contacts, contact, con); }

// An event whose date changes keeps its place in the property's events.
void updateEventRow(oid_t event, WWWconnection& con) { updateUnderProperty(&Property::events, event, con); }

void updateHistoryContactRow(oid_t contact, WWWconnection& con) {
  dbCursor<History> deals;
  if (!selectByOid(deals, readDealPrefix(con)) || !updateNamedRow(deals->contacts, contact, con))
    return con.writeInt32(reply::refused);
  con.writeInt32(reply::done);
}

// The request carries only the deal's own data; its property, creator,
// contacts and events stay as stored.
void updateHistoryRow(oid_t oid, WWWconnection& con) {
  dbCursor<History> deals(dbCursorForUpdate);
  if (!selectByOid(deals, oid)) return con.writeInt32(reply::missing);
  applyHistoryChange(readHistoryChange(con), deals.currentRecord());
  deals.update();
  con.writeInt32(reply::done);
}

// A rent deal stays with the property it was made on: moving it to another
// would leave both properties' records wrong without stamping either.
void updateRentRow(oid_t oid, WWWconnection& con) {
  dbCursor<Rent> deals(dbCursorForUpdate);
  if (!selectByOid(deals, oid)) return con.writeInt32(reply::missing);
  Rent& changed = deals.currentRecord();
  const dbReference<Property> property = changed.property;
  readRecord(changed, con);
  changed.property = property;
  deals.update();
  con.writeInt32(reply::done);
}
