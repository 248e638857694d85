/*
 * Counts a page's rows; e.g. total 25, offset 20, page size 10 gives 5, and page size 0 gives 1.
 */
#include "server/handlers/list/paged_reply.h"

#include <algorithm>

int32_t pageRowCount(int32_t total, int32_t offset, int32_t pageSize) {
  if (offset < 0 || offset >= total) return 0;
  return std::min(total - offset, pageRowLimit(pageSize));
}

int32_t pageRowLimit(int32_t pageSize) { return std::max(pageSize, int32_t{1}); }
