/*
 * Gives every record type its own readRecord and writeRecord overload, each forwarding to that
 * type's wire function. A template branch calls readRecord(record, con), and overload resolution
 * picks the reader for its type at compile time, as insertRequested does for contacts and events.
 */
#pragma once
// One spelling of the wire reader and writer for every record, so the
// per-table branches can be written once as templates.
#include "shared/wire/record_wire.h"

// Every lookup table shares one wire form, so any LookupRecord<L> goes through readLookup and
// writeLookup, whatever L is.
template <class L> void readRecord(LookupRecord<L>& r, WWWconnection& con) { readLookup(r, con); }
template <class L> void writeRecord(const LookupRecord<L>& r, WWWconnection& con) { writeLookup(r, con); }
inline void readRecord(Building& r, WWWconnection& con) { readBuilding(r, con); }
inline void writeRecord(const Building& r, WWWconnection& con) { writeBuilding(r, con); }
inline void readRecord(Employee& r, WWWconnection& con) { readEmployee(r, con); }
inline void writeRecord(const Employee& r, WWWconnection& con) { writeEmployee(r, con); }
inline void readRecord(EmpMsg& r, WWWconnection& con) { readEmpMsg(r, con); }
inline void writeRecord(const EmpMsg& r, WWWconnection& con) { writeEmpMsg(r, con); }
inline void readRecord(Property& r, WWWconnection& con) { readProperty(r, con); }
inline void writeRecord(const Property& r, WWWconnection& con) { writeProperty(r, con); }
inline void readRecord(History& r, WWWconnection& con) { readHistory(r, con); }
inline void writeRecord(const History& r, WWWconnection& con) { writeHistory(r, con); }
inline void readRecord(Rent& r, WWWconnection& con) { readRent(r, con); }
inline void writeRecord(const Rent& r, WWWconnection& con) { writeRent(r, con); }
// Contact and Event are sub-records reached through their owner's array, but they are read and
// written by the same names as the main rows.
inline void readRecord(Contact& r, WWWconnection& con) { readContact(r, con); }
inline void writeRecord(const Contact& r, WWWconnection& con) { writeContact(r, con); }
inline void readRecord(Event& r, WWWconnection& con) { readEvent(r, con); }
inline void writeRecord(const Event& r, WWWconnection& con) { writeEvent(r, con); }
