#include "shared/records/rent.h"

#include "shared/records/employee.h"
#include "shared/records/event.h"
#include "shared/records/property.h"

const dbTableDescriptor& Rent::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<Rent>()
      .field("property", &Rent::property)
      .field("createEmployee", &Rent::createEmployee)
      .field("events", &Rent::events)
      .field("transDate", &Rent::transDate)
      .field("agent", &Rent::agent)
      .field("remark", &Rent::remark)
      .field("buy", &Rent::buy)
      .field("sell", &Rent::sell)
      .field("price", &Rent::price)
      .field("oid", &Rent::oid, dbOwnOid)
      .field("book", &Rent::book)
      .field("rentTo", &Rent::rentTo)
      .field("info", &Rent::info)
      .field("contact", &Rent::contact)
      .field("tel", &Rent::tel)
      .field("rentFrom", &Rent::rentFrom)
      // Storage indexes: deals are listed by date range and per property.
      .index({"transDate"})
      .index({"property"})
      // The first page of deals by price is read off the price order.
      .index({"price"})
      .table();
  return table;
}
