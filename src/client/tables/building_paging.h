#pragma once
// Where the building list stands: the offset of the page shown, the paging
// step (the largest page a reply has carried), the sort key sent with every
// query, the total as a number, and the texts of the count labels.
#include <cstdint>
#include <string>

class BuildingPaging {
 public:
  static constexpr int8_t nameColumn = 3;

  int32_t offset() const { return offset_; }
  int32_t pageSize() const { return pageSize_; }
  int32_t total() const { return total_; }
  int8_t sortColumn() const { return sortColumn_; }
  bool hasNext() const { return offset_ + rows_ < total_; }
  bool hasPrevious() const { return offset_ != 0; }

  // Back to the first row (a new search, "最前", new districts).
  void toFirst() { offset_ = 0; }
  // A press on the header of grid column k: k ascending, a second press on
  // the same column descending; the list goes back to the first row.
  void sortByColumn(int column);

  // The reply to the page at offset() carried this total and these rows.
  void showReply(int32_t total, int32_t rows);
  // The reply did not arrive: the list shows nothing.
  void showFailure() { showReply(0, 0); }

  // The neighbouring and the last page; false (the offset unchanged) when
  // there is none to go to.
  bool toPrevious();
  bool toNext();
  bool toLast();

  // UTF-8 texts of the labels.
  std::string totalText() const;    // "總數: 25"
  std::string displayText() const;  // "顯示: 11-20"

 private:
  int32_t offset_ = 0;
  int32_t pageSize_ = 0;
  int32_t total_ = 0;
  int32_t rows_ = 0;
  int8_t sortColumn_ = nameColumn;
};
