#include "client/print/page_font.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

QFont toQFont(const PageFont& spec) {
  QFont font(spec.family);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.pixelSize))));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  return font;
}

double textWidth(const PageFont& spec, const QString& text) {
  QFont unhinted = toQFont(spec);
  unhinted.setHintingPreference(QFont::PreferNoHinting);
  return std::max(QFontMetricsF(toQFont(spec)).horizontalAdvance(text), QFontMetricsF(unhinted).horizontalAdvance(text));
}

QString fittedText(const PageFont& spec, const QString& text, double width) {
  if (textWidth(spec, text) <= width) return text;
  const QString mark = QStringLiteral("…");
  // The longest start of the text that fits with the mark after it.
  qsizetype fits = 0;
  qsizetype over = text.size();
  while (over - fits > 1) {
    const qsizetype middle = (fits + over) / 2;
    if (textWidth(spec, text.left(middle) + mark) <= width) fits = middle;
    else over = middle;
  }
  if (fits > 0 && text[fits - 1].isHighSurrogate()) --fits;
  return text.left(fits) + mark;
}
