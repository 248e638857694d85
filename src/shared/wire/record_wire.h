#pragma once
// The wire forms of the records that travel between client and server.
// Writers append a record to the connection's output; readers take it from
// the input at the read cursor. A reader sets exactly the fields the wire
// form carries and leaves the others as they were, so a stored row can be
// read over. A message that ends inside a record raises dbException (code 0)
// and leaves the record as it was.
#include "shared/protocol/connection.h"
#include "shared/records/building.h"
#include "shared/records/contact.h"
#include "shared/records/emp_msg.h"
#include "shared/records/employee.h"
#include "shared/records/event.h"
#include "shared/records/history.h"
#include "shared/records/lookup.h"
#include "shared/records/property.h"
#include "shared/records/rent.h"

void writeEmployee(const Employee& record, WWWconnection& con);
void readEmployee(Employee& record, WWWconnection& con);

void writeEmpMsg(const EmpMsg& record, WWWconnection& con);
void readEmpMsg(EmpMsg& record, WWWconnection& con);

void writeBuilding(const Building& record, WWWconnection& con);
void readBuilding(Building& record, WWWconnection& con);

// The five lookup tables share one wire form.
template <class L> void writeLookup(const LookupRecord<L>& record, WWWconnection& con);
template <class L> void readLookup(LookupRecord<L>& record, WWWconnection& con);
inline void writeCategory(const Category& record, WWWconnection& con) { writeLookup(record, con); }
inline void readCategory(Category& record, WWWconnection& con) { readLookup(record, con); }
inline void writeType(const Type& record, WWWconnection& con) { writeLookup(record, con); }
inline void readType(Type& record, WWWconnection& con) { readLookup(record, con); }
inline void writeDirection(const Direction& record, WWWconnection& con) { writeLookup(record, con); }
inline void readDirection(Direction& record, WWWconnection& con) { readLookup(record, con); }
inline void writeDetail(const Detail& record, WWWconnection& con) { writeLookup(record, con); }
inline void readDetail(Detail& record, WWWconnection& con) { readLookup(record, con); }
inline void writeDistrict(const District& record, WWWconnection& con) { writeLookup(record, con); }
inline void readDistrict(District& record, WWWconnection& con) { readLookup(record, con); }

void writeContact(const Contact& record, WWWconnection& con);
void readContact(Contact& record, WWWconnection& con);

void writeEvent(const Event& record, WWWconnection& con);
void readEvent(Event& record, WWWconnection& con);

void writeProperty(const Property& record, WWWconnection& con);
void readProperty(Property& record, WWWconnection& con);

void writeHistory(const History& record, WWWconnection& con);
void readHistory(History& record, WWWconnection& con);

void writeRent(const Rent& record, WWWconnection& con);
void readRent(Rent& record, WWWconnection& con);

extern template void writeLookup(const LookupRecord<Category>&, WWWconnection&);
extern template void writeLookup(const LookupRecord<Type>&, WWWconnection&);
extern template void writeLookup(const LookupRecord<Direction>&, WWWconnection&);
extern template void writeLookup(const LookupRecord<Detail>&, WWWconnection&);
extern template void writeLookup(const LookupRecord<District>&, WWWconnection&);
extern template void readLookup(LookupRecord<Category>&, WWWconnection&);
extern template void readLookup(LookupRecord<Type>&, WWWconnection&);
extern template void readLookup(LookupRecord<Direction>&, WWWconnection&);
extern template void readLookup(LookupRecord<Detail>&, WWWconnection&);
extern template void readLookup(LookupRecord<District>&, WWWconnection&);

// The same readers and writers under one overloaded name, so code that works
// on several kinds of record (the per-table branches of the record commands)
// is written once as a template.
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
inline void readRecord(Contact& r, WWWconnection& con) { readContact(r, con); }
inline void writeRecord(const Contact& r, WWWconnection& con) { writeContact(r, con); }
inline void readRecord(Event& r, WWWconnection& con) { readEvent(r, con); }
inline void writeRecord(const Event& r, WWWconnection& con) { writeEvent(r, con); }
