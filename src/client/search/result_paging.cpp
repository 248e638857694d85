#include "client/search/result_paging.h"

#include <algorithm>

void ResultPaging::startCriteriaSearch() {
  offset_ = 0;
  byEmployee_ = false;
}

void ResultPaging::startEmployeeSearch() {
  offset_ = 0;
  byEmployee_ = true;
}

void ResultPaging::showReply(int32_t total, int32_t rows) {
  failed_ = false;
  total_ = std::max(total, 0);
  rowsShown_ = std::max(rows, 0);
  hasNext_ = rowsShown_ > 0 && int64_t{offset_} + rowsShown_ < total_;
  // A page followed by more rows is a whole page: its size is the server's
  // page size now, even when the operator has just lowered it.
  if (hasNext_ && rowsShown_ > 0)
    pageSize_ = rowsShown_;
  else
    pageSize_ = std::max(pageSize_, rowsShown_);
}

void ResultPaging::showFailure() {
  offset_ = 0;
  showReply(0, 0);
  failed_ = true;
}

bool ResultPaging::nextPage() {
  if (!hasNext_) return false;
  // The rows just shown, not a remembered page size: no row is skipped.
  offset_ += rowsShown_;
  return true;
}

bool ResultPaging::previousPage() {
  if (!hasPrevious()) return false;
  offset_ = std::max(offset_ - std::max(pageSize_, 1), 0);
  return true;
}

std::string ResultPaging::totalText() const { return "總數: " + std::to_string(total_); }

std::string ResultPaging::displayText() const {
  const int64_t last = hasNext_ ? int64_t{offset_} + rowsShown_ : total_;
  return "顯示: " + std::to_string(int64_t{offset_} + 1) + "-" + std::to_string(last);
}

std::string ResultPaging::positionText(int row) const {
  return "排位: " + std::to_string(int64_t{offset_} + row);
}
