#pragma once
// The print preview's saved page settings (one row).
#include <cstdint>

#include "db/descriptor.h"

struct PrintPreviewSetup {
  static constexpr const char* dbTableName = "PrintPreviewSetup";
  static const dbTableDescriptor& dbDescriptor();

  int8_t pageSize = 0;
  double pageHeight = 0;  // custom page size
  double pageWidth = 0;
};
