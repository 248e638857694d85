#pragma once
// A font as the page layout knows it: the size in page units, so the
// layout never depends on the device it is painted on.
#include <QFont>
#include <QString>

struct PageFont {
  QString family = QStringLiteral("細明體");
  double pixelSize = 16;
  bool bold = false;
  bool italic = false;

  bool operator==(const PageFont&) const = default;
};

// The font a painter uses for it (its size in the painter's units).
QFont toQFont(const PageFont& spec);

// The width a text takes in this font, in page units, on whatever device it
// is painted: the wider of the screen's hinted measure and the printer's
// unhinted one.
double textWidth(const PageFont& spec, const QString& text);

// The text as it fits `width`: whole, or cut at the end with "…" shown.
QString fittedText(const PageFont& spec, const QString& text, double width);
