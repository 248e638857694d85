/*
 * Pages the message list by offset, steps by the largest reply seen so far, and builds the text of
 * the shown range.
 */
#include "client/messages/message_paging.h"

#include <algorithm>

void MessagePaging::previousPage() { offset_ = std::max(0, offset_ - pageSize_); }

void MessagePaging::showed(int32_t total, int32_t rows) {
  // Widened to 64 bits, so offset plus rows cannot overflow.
  const int64_t last = int64_t{offset_} + rows;
  nextEnabled_ = last < total;
  display_ = "顯示: " + std::to_string(int64_t{offset_} + 1) + "-" + std::to_string(nextEnabled_ ? last : total);
  pageSize_ = std::max(pageSize_, rows);
}
