/*
 * Serializes contacts (telephone, then name) and events (date, employee reference, description).
 * Each reader takes the fields in its writer's order into a copy, assigned once all are read.
 */
#include "shared/wire/record_wire.h"
#include "shared/wire/wire_fields.h"

using namespace wire;

// The telephone travels first.
void writeContact(const Contact& record, WWWconnection& con) {
  writeText(record.tel, con);
  writeText(record.name, con);
}

void readContact(Contact& record, WWWconnection& con) {
  Contact r = record;
  r.tel = readText(con);
  r.name = readText(con);
  record = std::move(r);
}

void writeEvent(const Event& record, WWWconnection& con) {
  writeDate(record.transDate, con);
  writeReference(record.employee, con);
  writeText(record.description, con);
}

void readEvent(Event& record, WWWconnection& con) {
  // A change to either side's field order must be matched on the other.
  Event r = record;
  r.transDate = readDate(con);
  readReference(r.employee, con);
  r.description = readText(con);
  record = std::move(r);
}
