/*
 * Keeps the building list's position and sort key between list requests and derives the count
 * labels from the last reply.
 */
#include "client/tables/building_paging.h"

#include <algorithm>

void BuildingPaging::sortByColumn(int column) {
  const auto k = static_cast<int8_t>(column);
  // Column 3 gives 3, a second press gives -3, and a third gives 3 again.
  sortColumn_ = sortColumn_ == k ? static_cast<int8_t>(-k) : k;
  offset_ = 0;
}

void BuildingPaging::showReply(int32_t total, int32_t rows) {
  total_ = std::max(total, 0);
  rows_ = std::max(rows, 0);
  // The step only grows, so a short last page does not shrink it.
  pageSize_ = std::max(pageSize_, rows_);
}

bool BuildingPaging::toPrevious() {
  if (!hasPrevious()) return false;
  offset_ = std::max(offset_ - pageSize_, 0);
  return true;
}

bool BuildingPaging::toNext() {
  if (!hasNext() || pageSize_ <= 0) return false;
  offset_ += pageSize_;
  return true;
}

bool BuildingPaging::toLast() {
  // Before any reply has carried a row there is no step to count pages by.
  if (pageSize_ <= 0 || total_ <= 0) return false;
  // A total of 25 with a step of 10 gives offset 20, the start of the last page.
  offset_ = (total_ - 1) / pageSize_ * pageSize_;
  return true;
}

std::string BuildingPaging::totalText() const { return std::string("總數: ") + std::to_string(total_); }

std::string BuildingPaging::displayText() const {
  const int32_t last = hasNext() ? offset_ + rows_ : total_;
  return std::string("顯示: ") + std::to_string(offset_ + 1) + "-" + std::to_string(last);
}
