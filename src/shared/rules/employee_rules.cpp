/*
 * Checks an Employee row inside the caller's write transaction. Login ids must be unique, and on
 * update the changed row itself is not counted. Deletion is refused while the employee created or
 * last changed a property, or created a History row.
 */
#include "shared/rules/employee_rules.h"

#include "shared/records/history.h"
#include "shared/records/property.h"
#include "shared/rules/row_queries.h"
#include "shared/rules/write_transaction.h"

bool checkInsertEmployee(const Employee& record) {
  requireWriteTransaction("checkInsertEmployee");
  return !textUsedByOtherRow<Employee>("id", record.id);
}

bool checkUpdateEmployee(const Employee& record, dbReference<Employee> row) {
  requireWriteTransaction("checkUpdateEmployee");
  return !textUsedByOtherRow<Employee>("id", record.id, row);
}

bool checkDeleteEmployee(dbReference<Employee> row) {
  requireWriteTransaction("checkDeleteEmployee");
  const oid_t employee = row.getOid();
  return !anyRowRefersTo<Property>("createEmployee", employee) &&
         !anyRowRefersTo<History>("createEmployee", employee) &&
         !anyRowRefersTo<Property>("updateEmployee", employee);
}
