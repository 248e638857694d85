/*
 * Registers EmpMsg's columns, with a database index on transDate and oid marked as the record's
 * own oid.
 */
#include "shared/records/emp_msg.h"

#include "shared/records/employee.h"

const dbTableDescriptor& EmpMsg::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<EmpMsg>()
      .field("transDate", &EmpMsg::transDate, dbIndexed)
      .field("from", &EmpMsg::from)
      .field("to", &EmpMsg::to)
      .field("message", &EmpMsg::message)
      .field("version", &EmpMsg::version)
      .field("oid", &EmpMsg::oid, dbOwnOid)
      .table();
  return table;
}
