#pragma once
// The branches of the insert command, one per table name. Each runs inside
// the command's write transaction (begun with dbExclusiveLock before the
// first read, so what a rule or an owner check reads still holds when the
// branch writes) and writes the reply into the connection's output.
#include <cstdint>

#include "db/database.h"
#include "db/reference.h"
#include "shared/records/building.h"
#include "shared/records/emp_msg.h"
#include "shared/records/employee.h"
#include "shared/records/lookup.h"
#include "shared/records/property.h"

class WWWconnection;

// Main tables: the record is the handler's fresh copy, read from the request
// by the branch.
void insertBuildingRow(Building& record, WWWconnection& con);
void insertCategoryRow(Category& record, WWWconnection& con);
void insertDetailRow(Detail& record, WWWconnection& con);
void insertDirectionRow(Direction& record, WWWconnection& con);
void insertDistrictRow(District& record, WWWconnection& con);
void insertTypeRow(Type& record, WWWconnection& con);
void insertEmployeeRow(Employee& record, WWWconnection& con);
void insertEmpMsgRow(EmpMsg& record, WWWconnection& con);
void insertPropertyRow(Property& record, WWWconnection& con);

// Sub-records of a property or a sale deal.
void insertPropertyContact(WWWconnection& con);
void insertPropertyEvent(WWWconnection& con);
void insertHistoryContact(WWWconnection& con);

// Deals on a property. `turnProperty`: the deal takes over the property's
// contacts and events ("History") or events ("Rent") and resets its owner
// and price fields; otherwise the property is only stamped.
void insertSaleDeal(WWWconnection& con, bool turnProperty);
void insertRentDeal(WWWconnection& con, bool turnProperty);

// Inserts a main-table row, stored with its new oid in its own `oid` field
// (the layer writes it with the row), and gives the record that oid too.
template <class T>
dbReference<T> insertWithOwnOid(dbDatabase& db, T& record) {
  const dbReference<T> row = db.insert(record);
  record.oid = row.getOid();
  return row;
}
