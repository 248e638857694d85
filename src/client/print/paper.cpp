/*
 * Maps the preview's paper list to portrait millimetre sizes, reads a typed custom size, and turns
 * a Paper into page units or a Qt page size. The names and the listed sizes share one order, with
 * the custom entry as a ninth name that has no listed size.
 */
#include "client/print/paper.h"

#include <cmath>

#include "client/print/page_units.h"
#include "shared/format/number_text.h"

namespace {

constexpr double nearlyEqualTolerance = 0.00001;

const QPageSize::PageSizeId listedPapers[] = {QPageSize::A3, QPageSize::A4,  QPageSize::A5,
                                              QPageSize::A6, QPageSize::B5,  QPageSize::C5E,
                                              QPageSize::Letter, QPageSize::Legal};

std::optional<double> millimetres(const QString& text) {
  const std::optional<double> value = parseNumberText(text.toStdString());
  // The negated comparison also refuses NaN; zero, negative sizes and sizes past the limit give
  // nothing.
  if (!value || !(*value > 0) || *value > largestPaperMm) return std::nullopt;
  return value;
}

}  // namespace

QStringList paperNames() {
  return {QStringLiteral("A3"),     QStringLiteral("A4"),    QStringLiteral("A5"),
          QStringLiteral("A6"),     QStringLiteral("B5"),    QStringLiteral("C5"),
          QStringLiteral("Letter"), QStringLiteral("Legal"), QStringLiteral("自定")};
}

std::optional<QSizeF> listedPaperSize(int index) {
  // The custom index 8 is past the eight listed sizes, so it gets nothing.
  if (index < 0 || index >= static_cast<int>(std::size(listedPapers))) return std::nullopt;
  return QPageSize::size(listedPapers[index], QPageSize::Millimeter);
}

std::optional<QSizeF> customPaperSize(const QString& heightText, const QString& widthText) {
  const std::optional<double> height = millimetres(heightText);
  const std::optional<double> width = millimetres(widthText);
  if (!height || !width) return std::nullopt;
  return QSizeF(*width, *height);
}

QString millimetreText(double mm) {
  // Rounds to one decimal; 'g' with 10 digits drops trailing zeros, so 279.4 stays and 297.0 shows
  // as 297.
  return QString::number(std::round(mm * 10) / 10, 'g', 10);
}

bool isA4(QSizeF mm) {
  return std::fabs(mm.width() - 210) < nearlyEqualTolerance &&
         std::fabs(mm.height() - 297) < nearlyEqualTolerance;
}

QSizeF Paper::pageUnits() const {
  const QSizeF units(millimetresToUnits(millimetres.width()), millimetresToUnits(millimetres.height()));
  // Landscape swaps the sides, so A4 becomes about 1122.5 by 793.7 units.
  return orientation == QPageLayout::Landscape ? units.transposed() : units;
}

QPageSize Paper::pageSize() const {
  // A4 gets its standard id; any other size is an exact millimetre size, so Qt does not snap it to
  // a nearby standard one.
  if (isA4(millimetres)) return QPageSize(QPageSize::A4);
  return QPageSize(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}
