/*
 * Turns a page font into a Qt font and measures text in page units. Each width is the wider of a
 * hinted and an unhinted measure, so a fitted text is not cut short on either kind of device;
 * fitted uses that width to find, by bisection, the longest start that fits with an ellipsis.
 */
#include "client/print/page_font.h"


#include <algorithm>
#include <cmath>

QFont toQFont(const PageFont& spec) {
  QFont font(spec.family);
  // A tiny size such as 0.4 rounds to 0 and is raised to 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.pixelSize))));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  return font;
}

namespace {

QFont unhintedFont(const PageFont& spec) {
  QFont font = toQFont(spec);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace

TextMeasure::TextMeasure(const PageFont& spec) : hinted_(toQFont(spec)), unhinted_(unhintedFont(spec)) {}

double TextMeasure::width(const QString& text) const {
  return std::max(hinted_.horizontalAdvance(text), unhinted_.horizontalAdvance(text));
}

QString TextMeasure::fitted(const QString& text, double room) const {
  if (width(text) <= room) return text;
  const QString mark = QStringLiteral("…");
  // The longest start of the text that fits with the mark after it.
  qsizetype fits = 0;
  qsizetype over = text.size();
  // fits is always a length that fits (or 0) and over one that does not, until the two are
  // adjacent; if even the mark alone is too wide, only the mark comes back.
  while (over - fits > 1) {
    const qsizetype middle = (fits + over) / 2;
    if (width(text.left(middle) + mark) <= room) fits = middle;
    else over = middle;
  }
  // Never leaves half of a surrogate pair before the mark.
  if (fits > 0 && text[fits - 1].isHighSurrogate()) --fits;
  return text.left(fits) + mark;
}
