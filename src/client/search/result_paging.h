#pragma once
// Where the result grid stands in the whole result of the last search: the
// offset of the page shown, the server's page size as far as the replies
// show it, which search the paging actions repeat, and the texts of the
// count labels.
#include <cstdint>
#include <string>

class ResultPaging {
 public:
  int32_t offset() const { return offset_; }
  bool byEmployee() const { return byEmployee_; }
  int32_t total() const { return total_; }
  int32_t rowsShown() const { return rowsShown_; }
  bool hasNext() const { return hasNext_; }
  bool hasPrevious() const { return offset_ != 0 && !failed_; }

  // A fresh search of either kind starts at the first row. A header click
  // runs the criteria search at the page shown and changes neither: the
  // paging then still repeats the search last started.
  void startCriteriaSearch();
  void startEmployeeSearch();

  // The reply of the page at offset() arrived with this total and rows.
  void showReply(int32_t total, int32_t rows);
  // The exchange failed: nothing is shown and paging is off.
  void showFailure();

  // Moves to the next or previous page; false when there is none.
  bool nextPage();
  bool previousPage();

  std::string totalText() const;    // "總數: 120"
  std::string displayText() const;  // "顯示: 33-64"
  // "排位: n" for the grid's data row `row` (1 for the first row of the page).
  std::string positionText(int row) const;

 private:
  int32_t offset_ = 0;
  // The server's page size: exact after any page that is not the last one,
  // otherwise the largest page seen.
  int32_t pageSize_ = 0;
  int32_t total_ = 0;
  int32_t rowsShown_ = 0;
  bool hasNext_ = false;
  bool byEmployee_ = false;
  bool failed_ = false;
};
