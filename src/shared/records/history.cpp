#include "shared/records/history.h"

#include "shared/records/contact.h"
#include "shared/records/employee.h"
#include "shared/records/event.h"
#include "shared/records/property.h"

const dbTableDescriptor& History::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<History>()
      .field("property", &History::property)
      .field("createEmployee", &History::createEmployee)
      .field("contacts", &History::contacts)
      .field("events", &History::events)
      .field("transDate", &History::transDate)
      .field("agent", &History::agent)
      .field("liability", &History::liability)
      .field("remark", &History::remark)
      .field("buy", &History::buy)
      .field("sell", &History::sell)
      .field("price", &History::price)
      .field("oid", &History::oid, dbOwnOid)
      .field("book", &History::book)
      // Storage indexes: deals are listed by date range and per property.
      .index({"transDate"})
      .index({"property"})
      // The first page of deals by price is read off the price order.
      .index({"price"})
      .table();
  return table;
}
