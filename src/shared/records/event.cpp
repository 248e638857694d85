/*
 * Registers Event's three columns; it has no oid or version field of its own.
 */
#include "shared/records/event.h"

#include "shared/records/employee.h"

const dbTableDescriptor& Event::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<Event>()
      .field("transDate", &Event::transDate)
      .field("employee", &Event::employee)
      .field("description", &Event::description)
      .table();
  return table;
}
