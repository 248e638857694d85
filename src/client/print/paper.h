#pragma once
// The papers the preview offers, in the order of its list, and the page
// they give in page units.
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// Index of "自定", the custom size typed in millimetres.
inline constexpr int customPaperIndex = 8;
inline constexpr int a4PaperIndex = 1;

QStringList paperNames();

struct Paper {
  QSizeF millimetres;  // width x height, as the paper is made (portrait)
  QPageLayout::Orientation orientation = QPageLayout::Portrait;

  // The page as it is printed on: width and height in page units.
  QSizeF pageUnits() const;
  QPageSize pageSize() const;
};

// The size of a listed paper, portrait; nothing for the custom entry.
std::optional<QSizeF> listedPaperSize(int index);

// The custom size typed in the height and width boxes: positive numbers of
// millimetres up to a sane limit; nothing when either is not.
std::optional<QSizeF> customPaperSize(const QString& heightText, const QString& widthText);
inline constexpr double largestPaperMm = 5000;

// A millimetre measure as the boxes show it ("297", "279.4").
QString millimetreText(double mm);

// True when the paper measures 210 x 297 mm, within the tolerance of
// amounts compared as equal.
bool isA4(QSizeF millimetres);
