// Delete branches of the records reached through an owner, and of the deals.
// Removals under a property carry the property's version and stamp it.
#include <optional>

#include "db/cursor.h"
#include "server/handlers/records/owner_stamp.h"
#include "server/handlers/records/record_branches.h"
#include "server/handlers/records/session_rights.h"
#include "server/handlers/records/stored_row_lookup.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/contact.h"
#include "shared/records/event.h"
#include "shared/records/history.h"
#include "shared/records/rent.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/sub_record_wire.h"

namespace {

int32_t mayRemove(const Contact&, const WWWconnection&) { return reply::done; }
int32_t mayRemove(const Event& event, const WWWconnection& con) {
  return sessionMayChangeEvent(con, event) ? reply::done : reply::noRight;
}

// Removes the row that `refs` names with `oid` and its element of the
// array (later elements move up): reply::done, or the refusal when the
// array does not name it or the session may not remove the row.
template <class T>
int32_t removeNamedRow(dbArray<dbReference<T>>& refs, oid_t oid, const WWWconnection& con) {
  const std::optional<std::size_t> position = positionIn(refs, oid);
  if (!position) return reply::refused;
  dbCursor<T> rows(dbCursorForUpdate);
  if (rows.at(refs[*position]) != nullptr) {
    if (const int32_t allowed = mayRemove(rows.currentRecord(), con); allowed != reply::done) return allowed;
    rows.remove();
  }
  refs.remove(*position);
  return reply::done;
}

template <class T>
void deleteUnderProperty(dbArray<dbReference<T>> Property::*array, oid_t oid, WWWconnection& con) {
  OwnerProperty owner;
  if (const int32_t status = owner.checkRequested(con); status != reply::done) return con.writeInt32(status);
  if (const int32_t status = removeNamedRow(owner.row().*array, oid, con); status != reply::done)
    return con.writeInt32(status);
  owner.stamp(con);  // stores the shortened array with the stamp
  con.writeInt32(reply::done);
}

void removeDependants(const History& deal) {
  removeNamedRows(deal.contacts);
  removeNamedRows(deal.events);
}

void removeDependants(const Rent& deal) { removeNamedRows(deal.events); }

// A deal is removed with the contacts and events only it names, under its
// property's version, and stamps the property.
template <class Deal>
void deleteDeal(oid_t oid, WWWconnection& con) {
  dbCursor<Deal> deals(dbCursorForUpdate);
  if (!selectByOid(deals, oid)) return con.writeInt32(reply::refused);
  const uint8_t version = readDealPropertyVersion(con);
  OwnerProperty owner;
  if (const int32_t status = owner.check(con, deals->property.getOid(), version); status != reply::done)
    return con.writeInt32(status);
  removeDependants(deals.currentRecord());
  deals.remove();
  owner.stamp(con);
  con.writeInt32(reply::done);
}

}  // namespace

void deleteContactRow(oid_t contact, WWWconnection& con) { deleteUnderProperty(&Property::contacts, contact, con); }
void deleteEventRow(oid_t event, WWWconnection& con) { deleteUnderProperty(&Property::events, event, con); }

void deleteHistoryContactRow(oid_t contact, WWWconnection& con) {
  dbCursor<History> deals(dbCursorForUpdate);
  if (!selectByOid(deals, readDealPrefix(con))) return con.writeInt32(reply::refused);
  if (const int32_t status = removeNamedRow(deals->contacts, contact, con); status != reply::done)
    return con.writeInt32(status);
  deals.update();
  con.writeInt32(reply::done);
}

void deleteHistoryRow(oid_t deal, WWWconnection& con) { deleteDeal<History>(deal, con); }
void deleteRentRow(oid_t deal, WWWconnection& con) { deleteDeal<Rent>(deal, con); }
