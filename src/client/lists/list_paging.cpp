/*
 * Tracks paging and sort state; the page step is learned from the server's replies.
 */
#include "client/lists/list_paging.h"

#include <algorithm>

void ListPaging::sortByColumn(int column) {
  const auto k = static_cast<int8_t>(column);
  // A repeat press flips the sign: column 3 gives 3, then -3, then 3 again. Column 0 stays 0
  // because -0 is 0.
  sortColumn_ = sortColumn_ == k ? static_cast<int8_t>(-k) : k;
  offset_ = 0;
}

void ListPaging::showReply(int32_t total, int32_t rows) {
  total_ = std::max(total, 0);
  rows_ = std::max(rows, 0);
  // A reply of 16 rows with more to come sets the step to 16; a last page of 6 leaves it at 16.
  if (hasNext() && rows_ > 0) pageSize_ = rows_;
  else pageSize_ = std::max(pageSize_, rows_);
}

bool ListPaging::toPrevious() {
  if (!hasPrevious()) return false;
  offset_ = std::max(offset_ - std::max(pageSize_, 1), 0);
  return true;
}

bool ListPaging::toNext() {
  if (!hasNext() || pageSize_ <= 0) return false;
  offset_ += pageSize_;
  return true;
}

bool ListPaging::toLast() {
  // Before any reply has carried a row there is no step to count pages by.
  if (pageSize_ <= 0 || total_ <= 0) return false;
  // Offset of the last page's first row: with a total of 70 and a step of 16, (69/16)*16 = 64,
  // shown as "65-70".
  offset_ = (total_ - 1) / pageSize_ * pageSize_;
  return true;
}

std::string ListPaging::totalText() const { return std::string("總數: ") + std::to_string(total_); }

std::string ListPaging::displayText() const {
  const int32_t last = hasNext() ? offset_ + rows_ : total_;
  return std::string("顯示: ") + std::to_string(offset_ + 1) + "-" + std::to_string(last);
}
