#pragma once
// A font as the page layout knows it: the size in page units, so the
// layout never depends on the device it is painted on.
#include <QFont>
#include <QFontMetricsF>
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

// Widths of texts in one font, in page units, on whatever device they are
// painted: the wider of the screen's hinted measure and the printer's
// unhinted one.
class TextMeasure {
 public:
  explicit TextMeasure(const PageFont& spec);
  double width(const QString& text) const;
  // The text as it fits `room`: whole, or cut at the end with "…" shown.
  QString fitted(const QString& text, double room) const;

 private:
  QFontMetricsF hinted_;
  QFontMetricsF unhinted_;
};

inline double textWidth(const PageFont& spec, const QString& text) { return TextMeasure(spec).width(text); }
