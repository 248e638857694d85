// Update branches of the records reached through an owner, and of the deals.
// Changes under a property carry the property's version and stamp it; sale
// and rent deals have no version of their own and stamp nothing.
#include "db/cursor.h"
#include "server/handlers/records/fields_by_right.h"
#include "server/handlers/records/owner_stamp.h"
#include "server/handlers/records/record_branches.h"
#include "server/handlers/records/session_rights.h"
#include "server/handlers/records/stored_row_lookup.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"
#include "shared/wire/sub_record_wire.h"

namespace {

// Anyone changes a contact as it is sent.
int32_t admitSubRecordChange(Contact&, const Contact&, const WWWconnection&) { return reply::done; }

// Another employee's event changes only with the right to change events;
// a changed event names the session's employee as the one who noted it.
int32_t admitSubRecordChange(Event& changed, const Event& stored, const WWWconnection& con) {
  if (!sessionMayChangeEvent(con, stored)) return reply::noRight;
  changed.employee = sessionEmployeeRef(con);
  return reply::done;
}

// Reads the sub-record from the request over the row that `refs` names at
// the position of `oid`: reply::done, or the refusal when the owner's array
// does not name it or the session may not change it.
template <class T>
int32_t updateNamedRow(const dbArray<dbReference<T>>& refs, oid_t oid, WWWconnection& con) {
  if (!positionIn(refs, oid)) return reply::refused;
  dbCursor<T> rows(dbCursorForUpdate);
  if (rows.at(dbReference<T>(oid)) == nullptr) return reply::refused;
  const T stored = rows.currentRecord();
  T& changed = rows.currentRecord();
  readRecord(changed, con);
  if (const int32_t admitted = admitSubRecordChange(changed, stored, con); admitted != reply::done) return admitted;
  rows.update();
  return reply::done;
}

// A property's contact or event: owner check, change, owner stamp.
template <class T>
void updateUnderProperty(dbArray<dbReference<T>> Property::*array, oid_t oid, WWWconnection& con) {
  OwnerProperty owner;
  if (const int32_t status = owner.checkRequested(con); status != reply::done) return con.writeInt32(status);
  if (const int32_t status = updateNamedRow(owner.row().*array, oid, con); status != reply::done)
    return con.writeInt32(status);
  owner.stamp(con);
  con.writeInt32(reply::done);
}

}  // namespace

void updateContactRow(oid_t contact, WWWconnection& con) { updateUnderProperty(&Property::contacts, contact, con); }

// An event whose date changes keeps its place in the property's events.
void updateEventRow(oid_t event, WWWconnection& con) { updateUnderProperty(&Property::events, event, con); }

void updateHistoryContactRow(oid_t contact, WWWconnection& con) {
  dbCursor<History> deals;
  if (!selectByOid(deals, readDealPrefix(con))) return con.writeInt32(reply::refused);
  con.writeInt32(updateNamedRow(deals->contacts, contact, con));
}

// The request carries only the deal's own data; its property, creator,
// contacts and events stay as stored, and so do the fields the session's
// employee has no right to change.
void updateHistoryRow(oid_t oid, WWWconnection& con) {
  dbCursor<History> deals(dbCursorForUpdate);
  if (!selectByOid(deals, oid)) return con.writeInt32(reply::missing);
  History& changed = deals.currentRecord();
  const History stored = changed;
  applyHistoryChange(readHistoryChange(con), changed);
  keepFieldsWithoutRight(sessionPermissions(con).value_or(0), changed, stored);
  deals.update();
  con.writeInt32(reply::done);
}

// A rent deal stays with the property it was made on: moving it to another
// would leave both properties' records wrong without stamping either. Its
// `createEmployee` names who changed it last: the session's employee.
void updateRentRow(oid_t oid, WWWconnection& con) {
  dbCursor<Rent> deals(dbCursorForUpdate);
  if (!selectByOid(deals, oid)) return con.writeInt32(reply::missing);
  Rent& changed = deals.currentRecord();
  const Rent stored = changed;
  readRecord(changed, con);
  changed.property = stored.property;
  changed.createEmployee = sessionEmployeeRef(con);
  keepFieldsWithoutRight(sessionPermissions(con).value_or(0), changed, stored);
  deals.update();
  con.writeInt32(reply::done);
}
