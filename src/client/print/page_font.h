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
