// The update command: one record changed by its oid. Main rows are guarded
// by their version and their table's rule; what the request may not change
// is put back from the stored row before the rule sees it.
#include <array>
#include <string>
#include <utility>

#include "db/cursor.h"
#include "db/datetime.h"
#include "server/handlers/records/fields_by_right.h"
#include "server/handlers/records/record_branches.h"
#include "server/handlers/records/record_handlers.h"
#include "server/handlers/records/session_rights.h"
#include "server/handlers/records/stored_row_lookup.h"
#include "server/handlers/records/table_dispatch.h"
#include "server/handlers/session/connection_sessions.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/rules/rules.h"
#include "shared/wire/record_wire.h"

namespace {

// admitChange: may the session change this row, with the stored values of
// the fields the request must not change put back: reply::done, or the
// refusal to send (reply::noRight when a right the session lacks would allow it).

// A row's own oid travels on the wire but is its identity, not data.
template <class L>
int32_t admitChange(LookupRecord<L>& changed, const LookupRecord<L>& stored, const WWWconnection&) {
  changed.oid = stored.oid;
  return reply::done;
}

int32_t admitChange(Building& changed, const Building& stored, const WWWconnection&) {
  changed.oid = stored.oid;
  return reply::done;
}

// Those who manage employees change any field of the rows they manage.
// Everyone else changes only the password of their own row: the password
// dialog is the one window that sends it. The first administrator's bits
// stay as stored, whoever sends the change.
int32_t admitChange(Employee& changed, const Employee& stored, const WWWconnection& con) {
  if (!sessionManagesEmployee(con, stored)) {
    if (sessionEmployee(con) != stored.oid) return reply::noRight;
    std::string password = std::move(changed.password);
    changed = stored;
    changed.password = std::move(password);
  }
  changed.oid = stored.oid;
  changed.permission = withFirstAdministratorBitsOf(stored.permission, changed.permission);
  return reply::done;
}

// Only its sender changes a message; who sent it and when stay as stored.
int32_t admitChange(EmpMsg& changed, const EmpMsg& stored, const WWWconnection& con) {
  if (!sessionSentMessage(con, stored)) return reply::refused;
  changed.from = stored.from;
  changed.transDate = stored.transDate;
  return reply::done;
}

// The creator and the creation date stay; the one who changed it last is the session's employee;
// fields guarded by a right the employee lacks keep their stored values.
int32_t admitChange(Property& changed, const Property& stored, const WWWconnection& con) {
  changed.createEmployee = stored.createEmployee;
  changed.createDate = stored.createDate;
  changed.updateEmployee = sessionEmployeeRef(con);
  keepFieldsWithoutRight(sessionPermissions(con).value_or(0), changed, stored);
  return reply::done;
}

template <class T> void markChanged(T&) {}
void markChanged(Property& changed) { changed.lastUpdate = dbDateTime::current(); }

// Once stored: a session that changed its own password goes on with it,
// while the employee's other sessions end at their next command.
template <class T> void noteStored(const T&, const WWWconnection&) {}
void noteStored(const Employee& changed, const WWWconnection& con) {
  if (sessionEmployee(con) == changed.oid) renewSessionPassword(con, changed.password);
}

template <class T>
void updateMainRow(oid_t oid, WWWconnection& con) {
  dbCursor<T> rows(dbCursorForUpdate);
  if (!selectByOid(rows, oid) || !sessionMayRead(con, rows.currentRecord()))
    return con.writeInt32(reply::missing);
  const T stored = rows.currentRecord();
  T& changed = rows.currentRecord();
  readRecord(changed, con);
  if (changed.version != stored.version) return con.writeInt32(reply::conflict);
  if (const int32_t admitted = admitChange(changed, stored, con); admitted != reply::done)
    return con.writeInt32(admitted);
  if (!updateRule(changed, rows.currentId())) return con.writeInt32(reply::refused);
  markChanged(changed);
  ++changed.version;  // wraps from 255 to 0; only equality is ever tested
  rows.update();
  noteStored(changed, con);
  con.writeInt32(reply::done);
}

constexpr std::array<TableBranch, 14> updateBranches{{
    {"Building", updateMainRow<Building>},
    {"Category", updateMainRow<Category>},
    {"Detail", updateMainRow<Detail>},
    {"Direction", updateMainRow<Direction>},
    {"District", updateMainRow<District>},
    {"Employee", updateMainRow<Employee>},
    {"EmpMsg", updateMainRow<EmpMsg>},
    {"Type", updateMainRow<Type>},
    {"Property", updateMainRow<Property>},
    {"Contact", updateContactRow},
    {"Event", updateEventRow},
    {"HistoryContact", updateHistoryContactRow},
    {"History", updateHistoryRow},
    {"Rent", updateRentRow},
}};

}  // namespace

bool handleUpdate(WWWconnection& con) { return dispatchByTable(con, command::update, updateBranches, dbExclusiveLock); }
