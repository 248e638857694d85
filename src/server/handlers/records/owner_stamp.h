#pragma once
// Changes under a property (its contacts and events, its sale and rent deals)
// are guarded by the property's version and mark the property as changed.
//
//   OwnerProperty owner;
//   int32_t status = owner.check(con, propertyOid, versionSent);
//   if (status != reply::done) { con.writeInt32(status); return; }
//   ... change the sub-records; owner.row() may be changed too ...
//   owner.stamp(con);   // the property's one store in this command
//
// Both run inside the command's write transaction (dbExclusiveLock).
#include <cstdint>

#include "db/cursor.h"
#include "db/reference.h"
#include "server/handlers/records/session_rights.h"
#include "shared/records/property.h"

class WWWconnection;

class OwnerProperty {
 public:
  OwnerProperty() = default;
  OwnerProperty(const OwnerProperty&) = delete;
  OwnerProperty& operator=(const OwnerProperty&) = delete;

  // The owner check. reply::done when the property exists and its stored
  // version is the one the client sent; reply::refused when it does not
  // exist or no one is logged in on the connection (a stamp would have no
  // employee to name); reply::conflict when its version moved on. Only
  // reads: on refused or conflict the caller changes nothing.
  int32_t check(const WWWconnection& con, oid_t property, uint8_t versionSent);
  // The same, with the property's 4-byte oid and 1-byte version read from
  // the request (the form of a contact's or event's request).
  int32_t checkRequested(WWWconnection& con);

  // The property selected by a passed check. Changes made to it are stored
  // by stamp(), so the property is written once per command.
  Property& row();
  dbReference<Property> ref() const;

  // The owner stamp: updateEmployee := the session's employee, lastUpdate :=
  // now, version + 1, one store. Needs a passed check. Without a session
  // employee it raises dbException, so the whole command is rolled back and
  // nothing it changed is kept.
  void stamp(const WWWconnection& con);

 private:
  dbCursor<Property> cursor_{dbCursorForUpdate};
  bool checked_ = false;
};
