#include "server/handlers/list/list_page_size.h"

#include <atomic>

namespace {
// Set on the window's thread, read by every worker.
std::atomic<int32_t> pageSize{defaultListPageSize};
}  // namespace

int32_t listPageSize() { return pageSize.load(std::memory_order_relaxed); }

void setListPageSize(int32_t rows) { pageSize.store(rows, std::memory_order_relaxed); }
