#pragma once
// The parts that follow a property or deal in a get reply: its contacts and
// its events, each a count and then, in array order, the row's oid and the
// record (an event also with the name of the employee who noted it).
#include "shared/records/history.h"
#include "shared/records/property.h"
#include "shared/records/rent.h"

class WWWconnection;

void writeContactsPart(const dbArray<dbReference<Contact>>& contacts, WWWconnection& con);
void writeEventsPart(const dbArray<dbReference<Event>>& events, WWWconnection& con);

// What follows each record of a get: a property and a sale deal send both
// parts, a rent deal only its events, every other record nothing.
template <class T> void writeSubRecordParts(const T&, WWWconnection&) {}
inline void writeSubRecordParts(const Property& r, WWWconnection& con) {
  writeContactsPart(r.contacts, con);
  writeEventsPart(r.events, con);
}
inline void writeSubRecordParts(const History& r, WWWconnection& con) {
  writeContactsPart(r.contacts, con);
  writeEventsPart(r.events, con);
}
inline void writeSubRecordParts(const Rent& r, WWWconnection& con) { writeEventsPart(r.events, con); }
