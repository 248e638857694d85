#pragma once
// A note against a property, sale deal or rent deal; reached only through its
// owner's events array.
#include <string>

#include "db/datetime.h"
#include "db/descriptor.h"
#include "db/reference.h"

struct Employee;

struct Event {
  static constexpr const char* dbTableName = "Event";
  static const dbTableDescriptor& dbDescriptor();

  dbDateTime transDate;
  dbReference<Employee> employee;  // who noted it
  std::string description;
};
