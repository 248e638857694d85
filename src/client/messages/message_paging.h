#pragma once
// Which page of messages the list shows. The step is the largest page a reply
// has brought so far, since the server's page size is not known in advance.
#include <cstdint>
#include <string>

class MessagePaging {
 public:
  int32_t offset() const { return offset_; }
  int32_t pageSize() const { return pageSize_; }

  void firstPage() { offset_ = 0; }
  void previousPage();
  void nextPage() { offset_ += pageSize_; }

  // Takes in a reply of `rows` message rows out of `total`.
  void showed(int32_t total, int32_t rows);

  bool previousEnabled() const { return offset_ != 0; }
  bool nextEnabled() const { return nextEnabled_; }
  // "顯示: first-last" of the rows shown (UTF-8).
  const std::string& displayText() const { return display_; }

 private:
  int32_t offset_ = 0;
  int32_t pageSize_ = 0;
  bool nextEnabled_ = false;
  std::string display_;
};
