#include "client/print/page_font.h"

#include <algorithm>
#include <cmath>

QFont toQFont(const PageFont& spec) {
  QFont font(spec.family);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.pixelSize))));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  return font;
}
