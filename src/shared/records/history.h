#pragma once
// A sale deal. Unversioned: changes under it are guarded by its property's version.
#include <cstdint>
#include <string>

#include "db/datetime.h"
#include "db/descriptor.h"
#include "db/reference.h"

struct Contact;
struct Employee;
struct Event;
struct Property;

struct History {
  static constexpr const char* dbTableName = "History";
  static const dbTableDescriptor& dbDescriptor();

  dbReference<Property> property;
  dbReference<Employee> createEmployee;
  dbArray<dbReference<Contact>> contacts;
  dbArray<dbReference<Event>> events;
  dbDateTime transDate;  // deal date
  std::string agent;     // the agency
  std::string liability;
  std::string remark;
  std::string buy;   // buyer
  std::string sell;  // seller
  float price = 0;   // units of 10,000
  int32_t oid = 0;   // own oid
  std::string book;  // mandate
};
