/*
 * Builds each test table's descriptor once, in a function-local static, by naming the struct's
 * members in their declared order. A namespace-scope initializer makes all four get built when the
 * program starts. TProperty::createDate is the only field among them marked dbIndexed; every other
 * field carries no option.
 */
#include "fixture.h"

// The static is initialized on the first call only, and C++ makes that initialization thread-safe;
// every later call returns the same descriptor.
const dbTableDescriptor& TDistrict::dbDescriptor() {
  static const dbTableDescriptor table =
      dbFieldList<TDistrict>().field("name", &TDistrict::name).field("oid", &TDistrict::oid).table();
  return table;
}

const dbTableDescriptor& TBuilding::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<TBuilding>()
                                             .field("name", &TBuilding::name)
                                             .field("district", &TBuilding::district)
                                             .field("year", &TBuilding::year)
                                             .table();
  return table;
}

const dbTableDescriptor& TContact::dbDescriptor() {
  static const dbTableDescriptor table =
      dbFieldList<TContact>().field("name", &TContact::name).field("tel", &TContact::tel).table();
  return table;
}

// Fields are listed in the struct's declaration order, and only createDate is given an index.
const dbTableDescriptor& TProperty::dbDescriptor() {
  static const dbTableDescriptor table = dbFieldList<TProperty>()
                                             .field("building", &TProperty::building)
                                             .field("contacts", &TProperty::contacts)
                                             .field("floor", &TProperty::floor)
                                             .field("area", &TProperty::area)
                                             .field("price", &TProperty::price)
                                             .field("createDate", &TProperty::createDate, dbIndexed)
                                             .field("remark", &TProperty::remark)
                                             .field("oid", &TProperty::oid)
                                             .field("version", &TProperty::version)
                                             .field("key", &TProperty::key)
                                             .field("rent", &TProperty::rent)
                                             .field("sold", &TProperty::sold)
                                             .field("raw", &TProperty::raw)
                                             .table();
  return table;
}

// Registered when the program starts, as the record classes of the system are.
namespace {
// A lambda, invoked at once during this file's dynamic initialization, calls every dbDescriptor.
// The flag it returns is never read, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
  TDistrict::dbDescriptor();
  TBuilding::dbDescriptor();
  TContact::dbDescriptor();
  TProperty::dbDescriptor();
  return true;
}();
}  // namespace
