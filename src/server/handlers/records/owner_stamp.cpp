/*
 * Guards a change under a property. A check selects the property through an update cursor and
 * compares its stored version with the one the client sent. Only a passed check lets row() and
 * stamp() reach the record, and stamp() writes the property once, with a new version.
 */
#include "server/handlers/records/owner_stamp.h"

#include <optional>

#include "db/datetime.h"
#include "db/exception.h"
#include "server/handlers/records/stored_row_lookup.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/wire/sub_record_wire.h"

int32_t OwnerProperty::check(const WWWconnection& con, oid_t property, uint8_t versionSent) {
  // Cleared first, so a failed second check on the same object blocks row() and stamp().
  checked_ = false;
  if (!sessionEmployee(con)) return reply::refused;
  if (!selectByOid(cursor_, property)) return reply::refused;
  // Only an exact match of the one-byte version passes; any other stored value, older or newer, is
  // a conflict.
  if (cursor_->version != versionSent) return reply::conflict;
  checked_ = true;
  return reply::done;
}

int32_t OwnerProperty::checkRequested(WWWconnection& con) {
  const OwnerPrefix owner = readOwnerPrefix(con);
  return check(con, owner.property, owner.version);
}

Property& OwnerProperty::row() {
  if (!checked_) throw dbException(dbException::NoCurrentRecord, "owner property used without a passed check");
  return cursor_.currentRecord();
}

dbReference<Property> OwnerProperty::ref() const { return cursor_.currentId(); }

void OwnerProperty::stamp(const WWWconnection& con) {
  const dbReference<Employee> employee = sessionEmployeeRef(con);
  Property& property = row();
  property.updateEmployee = employee;
  property.lastUpdate = dbDateTime::current();
  ++property.version;  // wraps from 255 to 0; only equality is ever tested
  cursor_.update();
}
