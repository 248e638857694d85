#include "shared/records/property.h"

#include "shared/records/building.h"
#include "shared/records/contact.h"
#include "shared/records/employee.h"
#include "shared/records/event.h"
#include "shared/records/lookup.h"

const dbTableDescriptor& Property::dbDescriptor() {
  // dbTextIndexed: the texts the property search looks into with a like.
  static const dbTableDescriptor table = dbFieldList<Property>()
      .field("category", &Property::category)
      .field("building", &Property::building)
      .field("createDate", &Property::createDate)
      .field("createEmployee", &Property::createEmployee)
      .field("updateEmployee", &Property::updateEmployee)
      .field("contacts", &Property::contacts)
      .field("lastUpdate", &Property::lastUpdate)
      .field("floor", &Property::floor, dbTextIndexed)
      .field("unit", &Property::unit, dbTextIndexed)
      .field("area", &Property::area)
      .field("realArea", &Property::realArea)
      .field("price", &Property::price)
      .field("rent", &Property::rent)
      .field("garden", &Property::garden)
      .field("pool", &Property::pool)
      .field("park", &Property::park)
      .field("ss", &Property::ss, dbTextIndexed)
      .field("hint", &Property::hint, dbTextIndexed)
      .field("key", &Property::key, dbTextIndexed)
      .field("tax_id", &Property::tax_id)
      .field("checkDate", &Property::checkDate)
      .field("check_id", &Property::check_id)
      .field("liability", &Property::liability)
      .field("remark", &Property::remark, dbTextIndexed)
      .field("book", &Property::book, dbTextIndexed)
      .field("version", &Property::version)
      .field("oid", &Property::oid, dbOwnOid)
      .field("events", &Property::events)
      .field("type", &Property::type)
      .field("ownerName", &Property::ownerName, dbTextIndexed)
      .field("ownerAddress", &Property::ownerAddress)
      .field("ownerCompany", &Property::ownerCompany)
      .field("averagePrice", &Property::averagePrice)
      .field("direction", &Property::direction)
      .field("detail", &Property::detail)
      .field("contact", &Property::contact, dbTextIndexed)
      .field("averageReal", &Property::averageReal)
      // Storage indexes for the orders of the property list: a page is read
      // off an index instead of sorting the whole table.
      .index({"building", "floor", "unit"})
      .index({"key"})
      .index({"area"})
      .index({"realArea"})
      .index({"price"})
      .index({"averagePrice"})
      .index({"averageReal"})
      .index({"rent"})
      .index({"garden"})
      .index({"lastUpdate"})
      // The lookups a property search names: counting the properties of one
      // category reads its index instead of every row.
      .index({"category"})
      .index({"type"})
      .index({"direction"})
      .index({"detail"})
      .table();
  return table;
}
