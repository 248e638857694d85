#pragma once
// The pages to print, from the two boxes of the preview.
#include <QString>

#include <optional>

struct PageRange {
  int from = 1;
  int to = 1;
};

// Both boxes must hold whole numbers; the range is clamped to the document
// (from at least 1, to at most the page count) and refused (nothing) when
// either box is no number or `from` ends up above `to`.
std::optional<PageRange> clampedPageRange(const QString& fromText, const QString& toText,
                                          int pageCount);
