/*
 * Registers the Employee table's columns in declaration order, marks oid as the row's own oid, and
 * adds an index on the login id.
 */
#include "shared/records/employee.h"

const dbTableDescriptor& Employee::dbDescriptor() {
  // Built once on the first call and shared by every later call.
  static const dbTableDescriptor table = dbFieldList<Employee>()
      .field("id", &Employee::id)
      .field("name", &Employee::name)
      .field("password", &Employee::password)
      .field("permission", &Employee::permission)
      .field("oid", &Employee::oid, dbOwnOid)
      .field("version", &Employee::version)
      .field("remark", &Employee::remark)
      .field("email", &Employee::email)
      .field("telephone", &Employee::telephone)
      .field("messageDate", &Employee::messageDate)
      .field("hdsn", &Employee::hdsn)
      .index({"id"})  // logins and a new employee's free id are found by it
      .table();
  return table;
}
