#pragma once
// A person to contact about a property or a sale deal; reached only through
// its owner's contacts array.
#include <string>

#include "db/descriptor.h"

struct Contact {
  static constexpr const char* dbTableName = "Contact";
  static const dbTableDescriptor& dbDescriptor();

  std::string name;
  std::string tel;
};
