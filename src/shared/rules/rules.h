#pragma once
// Table rules: what the server checks before a handler inserts, changes or
// removes a row of a main table. A rule answers true (go ahead) or false
// (refused: the handler replies -2 and writes nothing).
//
// Calling them
// ------------
// * Every rule must run inside the command's write transaction, begun with
//   beginTransaction(dbExclusiveLock) before the handler's first read, and the
//   handler stores (or removes) the row in that same transaction. Write
//   transactions are serialised, so what a rule reads (no other row has this
//   name, the last generated id, nothing refers to this row) still holds
//   when the handler writes. A rule called outside one raises dbException
//   (LockError); one called on a thread with no database raises it with
//   NotAttached.
//   The EmpMsg rules read nothing and allow every change.
// * insertRule(record): record is the handler's fresh copy read from the
//   request. It may be filled in: a lookup row or building sent with an empty
//   `id` gets a generated one (generated_id.h), a property gets its averages.
//   The handler then inserts the record as it stands.
// * updateRule(record, row): record is the stored row with the request read
//   over it; row is the stored row's reference (the handler's cursor's
//   currentId()). Uniqueness is judged against row, never against the `oid`
//   inside the record, which may have come over the wire. A property gets its
//   averages refilled.
// * deleteRule(stored, row): stored is the row as selected, row its reference.
//   The property rule removes the property's contacts, events and deals
//   itself before answering true; the handler then removes the property.
// * Condition values are always bound: a name holding a quote or a Big5
//   character with a backslash byte (許, 功) is compared like any other.
//
// The overloads below give one spelling for every main table, so a handler
// template can call insertRule / updateRule / deleteRule on any of them. The
// per-table functions (checkInsertCategory, ...) are the same rules.
#include "db/reference.h"
#include "shared/rules/building_rules.h"
#include "shared/rules/employee_rules.h"
#include "shared/rules/lookup_rules.h"
#include "shared/rules/message_rules.h"
#include "shared/rules/property_rules.h"

inline bool insertRule(Category& r) { return checkInsertCategory(r); }
inline bool insertRule(Type& r) { return checkInsertType(r); }
inline bool insertRule(Direction& r) { return checkInsertDirection(r); }
inline bool insertRule(Detail& r) { return checkInsertDetail(r); }
inline bool insertRule(District& r) { return checkInsertDistrict(r); }
inline bool insertRule(Building& r) { return checkInsertBuilding(r); }
inline bool insertRule(Employee& r) { return checkInsertEmployee(r); }
inline bool insertRule(EmpMsg& r) { return checkInsertEmpMsg(r); }
inline bool insertRule(Property& r) { return checkInsertProperty(r); }

inline bool updateRule(Category& r, dbReference<Category> row) { return checkUpdateCategory(r, row); }
inline bool updateRule(Type& r, dbReference<Type> row) { return checkUpdateType(r, row); }
inline bool updateRule(Direction& r, dbReference<Direction> row) { return checkUpdateDirection(r, row); }
inline bool updateRule(Detail& r, dbReference<Detail> row) { return checkUpdateDetail(r, row); }
inline bool updateRule(District& r, dbReference<District> row) { return checkUpdateDistrict(r, row); }
inline bool updateRule(Building& r, dbReference<Building> row) { return checkUpdateBuilding(r, row); }
inline bool updateRule(Employee& r, dbReference<Employee> row) { return checkUpdateEmployee(r, row); }
inline bool updateRule(EmpMsg& r, dbReference<EmpMsg>) { return checkUpdateEmpMsg(r); }
inline bool updateRule(Property& r, dbReference<Property>) { return checkUpdateProperty(r); }

inline bool deleteRule(const Category&, dbReference<Category> row) { return checkDeleteCategory(row); }
inline bool deleteRule(const Type&, dbReference<Type> row) { return checkDeleteType(row); }
inline bool deleteRule(const Direction&, dbReference<Direction> row) { return checkDeleteDirection(row); }
inline bool deleteRule(const Detail&, dbReference<Detail> row) { return checkDeleteDetail(row); }
inline bool deleteRule(const District&, dbReference<District> row) { return checkDeleteDistrict(row); }
inline bool deleteRule(const Building&, dbReference<Building> row) { return checkDeleteBuilding(row); }
inline bool deleteRule(const Employee&, dbReference<Employee> row) { return checkDeleteEmployee(row); }
inline bool deleteRule(const EmpMsg& stored, dbReference<EmpMsg>) { return checkDeleteEmpMsg(stored); }
inline bool deleteRule(const Property& stored, dbReference<Property> row) { return checkDeleteProperty(stored, row); }
