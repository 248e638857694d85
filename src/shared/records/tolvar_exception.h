#pragma once
// One row per command whose handler failed, written by the serve loop.
#include <cstdint>
#include <string>

#include "db/datetime.h"
#include "db/descriptor.h"
#include "db/reference.h"

struct TolvarException {
  static constexpr const char* dbTableName = "TolvarException";
  static const dbTableDescriptor& dbDescriptor();

  dbDateTime transDate;     // time of the failure
  int32_t command = 0;      // command index of the failed request
  dbArray<int8_t> errBuf;   // the request bytes the handler had consumed, at most a bounded prefix
  std::string errMsg;       // the text at the start of the request (a table name), bounded too
  int32_t bodyLength = 0;   // the whole request body's length, however much errBuf keeps
};
