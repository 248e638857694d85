/*
 * Maps the one LookupRow onto each lookup table's own record class and back. Get, insert and
 * update pick the class through withRecordOf and copy the four fields across. Remove needs only
 * the table's wire name and the oid.
 */
#include "client/tables/lookup_requests.h"


namespace {

template <class L>
void copyRow(const LookupRow& from, LookupRecord<L>& to) {
  // Copies all four fields, oid and version included, so a row read by getLookupRow and then
  // edited goes back with the values it was read with.
  to.name = from.name;
  to.id = from.id;
  to.oid = from.oid;
  to.version = from.version;
}

template <class L>
LookupRow rowOf(const LookupRecord<L>& record) {
  return LookupRow{record.name, record.id, record.oid, record.version};
}

// Calls fn with an empty record of the table's own class; every table has
// the same wire form, but each is sent as the class it is.
template <class Fn>
RequestStatus withRecordOf(LookupTable table, Fn&& fn) {
  switch (table) {
    case LookupTable::category: { Category r; return fn(r); }
    case LookupTable::type: { Type r; return fn(r); }
    case LookupTable::direction: { Direction r; return fn(r); }
    case LookupTable::detail: { Detail r; return fn(r); }
    case LookupTable::district: { District r; return fn(r); }
  }
  // Reached only when table holds a value outside the five enumerators; no request is sent and a
  // default-built status is the result.
  return RequestStatus{};
}

}  // namespace

RequestStatus getLookupRow(ClientSession& session, LookupTable table, int32_t oid, LookupRow& row) {
  return withRecordOf(table, [&](auto& record) {
    const RequestStatus status = session.get(oid, record);
    // row is left untouched unless the get finished, so a failed read keeps the caller's values.
    if (status.isDone()) row = rowOf(record);
    return status;
  });
}

RequestStatus insertLookupRow(ClientSession& session, LookupTable table, const LookupRow& row) {
  return withRecordOf(table, [&](auto& record) {
    copyRow(row, record);
    return session.insert(record);
  });
}

RequestStatus updateLookupRow(ClientSession& session, LookupTable table, int32_t oid, const LookupRow& row) {
  return withRecordOf(table, [&](auto& record) {
    copyRow(row, record);
    return session.update(oid, record);
  });
}

RequestStatus removeLookupRow(ClientSession& session, LookupTable table, int32_t oid) {
  // No record object is needed here: removal goes by the table's wire name, e.g. "District" for
  // LookupTable::district.
  return session.remove(lookupTableTexts(table).tableName, oid);
}
