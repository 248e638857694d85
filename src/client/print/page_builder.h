#pragma once
// The pages of a report while it is laid out: the page drawn on now, the
// font the canvas keeps between drawing steps, new pages at the end.
#include <QSizeF>

#include <vector>

#include "client/print/page.h"

class PageBuilder {
 public:
  explicit PageBuilder(QSizeF pageSize);

  QSizeF pageSize() const { return pageSize_; }
  double pageWidth() const { return pageSize_.width(); }
  double pageHeight() const { return pageSize_.height(); }

  void add(DrawOp op);
  // Starts a page after the last one and draws on it from now on.
  void newPage();
  int pageCount() const { return static_cast<int>(pages_.size()); }

  // The font the canvas was last given: a caller's own text uses it.
  PageFont canvasFont;

  std::vector<Page> takePages() { return std::move(pages_); }

 private:
  QSizeF pageSize_;
  std::vector<Page> pages_;
};
