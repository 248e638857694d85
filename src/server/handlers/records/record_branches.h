#pragma once
// The per-table branches of the update and delete commands that reach a
// record through its owner (a property's contacts and events, a sale deal's
// contacts) or change a deal. Each reads the rest of the request after the
// oid and writes the reply status.
#include "db/reference.h"

class WWWconnection;

void updateContactRow(oid_t contact, WWWconnection& con);
void updateEventRow(oid_t event, WWWconnection& con);
void updateHistoryContactRow(oid_t contact, WWWconnection& con);
void updateHistoryRow(oid_t deal, WWWconnection& con);
void updateRentRow(oid_t deal, WWWconnection& con);

void deleteContactRow(oid_t contact, WWWconnection& con);
void deleteEventRow(oid_t event, WWWconnection& con);
void deleteHistoryContactRow(oid_t contact, WWWconnection& con);
void deleteHistoryRow(oid_t deal, WWWconnection& con);
void deleteRentRow(oid_t deal, WWWconnection& con);
