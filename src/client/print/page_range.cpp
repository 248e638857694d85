/*
 * Parses the two page boxes and clamps them: with 5 pages, 0 to 9 gives 1 to 5, while 7 to 9
 * becomes 7 to 5 and is refused.
 */
#include "client/print/page_range.h"

#include <algorithm>

#include "client/print/number_boxes.h"

std::optional<PageRange> clampedPageRange(const QString& fromText, const QString& toText,
                                          int pageCount) {
  const std::optional<int> from = wholeNumber(fromText);
  const std::optional<int> to = wholeNumber(toText);
  if (!from || !to || pageCount < 1) return std::nullopt;
  const PageRange range{std::max(1, *from), std::min(pageCount, *to)};
  if (range.from > range.to) return std::nullopt;
  return range;
}
