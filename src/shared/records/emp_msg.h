#pragma once
// A message between employees.
#include <cstdint>
#include <string>

#include "db/datetime.h"
#include "db/descriptor.h"
#include "db/reference.h"

struct Employee;

struct EmpMsg {
  static constexpr const char* dbTableName = "EmpMsg";
  static const dbTableDescriptor& dbDescriptor();

  dbDateTime transDate;       // when it was sent; indexed, messages are listed by it
  dbReference<Employee> from;
  dbReference<Employee> to;   // null addresses everybody
  std::string message;
  uint8_t version = 0;
  int32_t oid = 0;            // own oid
};
