#pragma once
// Where a paged list window stands (the building list, the deal lists): the
// offset of the page shown, the paging step, the sort key sent with every
// query and the texts of the count labels.
//
// The step follows the server's page size as it is now: a reply that stops
// short of the total carried a whole page, so its row count is the step; a
// last page may be shorter and only ever raises it.
#include <cstdint>
#include <string>

class ListPaging {
 public:
  // The list is sorted by this grid column until a header is pressed.
  explicit ListPaging(int8_t firstSortColumn) : sortColumn_(firstSortColumn) {}

  int32_t offset() const { return offset_; }
  int32_t pageSize() const { return pageSize_; }
  int32_t total() const { return total_; }
  int32_t rows() const { return rows_; }
  int8_t sortColumn() const { return sortColumn_; }
  bool hasNext() const { return offset_ + rows_ < total_; }
  bool hasPrevious() const { return offset_ != 0; }

  // Back to the first row (a new search, "最前", new filter lists).
  void toFirst() { offset_ = 0; }
  // A press on the header of grid column k: k, a second press -k, a third k
  // again; the list goes back to the first row.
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

  // UTF-8 texts of the labels: "總數: 70", "顯示: 65-70".
  std::string totalText() const;
  std::string displayText() const;

 private:
  int32_t offset_ = 0;
  int32_t pageSize_ = 0;
  int32_t total_ = 0;
  int32_t rows_ = 0;
  int8_t sortColumn_;
};
