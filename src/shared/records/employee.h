#pragma once
// An agency employee and login account.
#include <cstdint>
#include <string>

#include "db/datetime.h"
#include "db/descriptor.h"

struct Employee {
  static constexpr const char* dbTableName = "Employee";
  static const dbTableDescriptor& dbDescriptor();

  std::string id;        // login id, unique among employees
  std::string name;
  std::string password;  // stored and compared as plain text
  int32_t permission = 0;  // mask of the bits in records/permissions.h
  int32_t oid = 0;         // own oid
  uint8_t version = 0;
  std::string remark;
  std::string email;
  std::string telephone;
  dbDateTime messageDate;  // messages newer than this count as new
  int32_t hdsn = 0;        // volume serial the employee must log in from; 0 allows any
};
