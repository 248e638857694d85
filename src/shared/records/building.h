#pragma once
// A building or estate.
#include <cstdint>
#include <string>

#include "db/descriptor.h"
#include "db/reference.h"

struct District;

struct Building {
  static constexpr const char* dbTableName = "Building";
  static const dbTableDescriptor& dbDescriptor();

  std::string name;
  std::string id;  // its number, kept as text
  int32_t oid = 0;  // own oid
  uint8_t version = 0;
  dbReference<District> district;
  std::string address;
  int16_t year = 0;  // year of completion
  std::string developer;
  std::string remark;
};
