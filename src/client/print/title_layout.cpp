// The report heading: up to three centred lines and two rules under them.
#include "client/print/page_units.h"
#include "client/print/report_layout.h"

namespace {

constexpr double titlePoints = 18, subtitlePoints = 14, thirdPoints = 12;
// Tops are in page units from the page's top edge.
constexpr double titleTop = 50, subtitleTop = 75, thirdTop = 100;
constexpr double ruleInset = 50;
constexpr double ruleGap = 5;

void centredLine(PageBuilder& pages, const QString& text, double top, double points) {
  // Each line leaves its size in the canvas font, so a text step after the heading uses the size
  // of the last line drawn, for example 12 points (16 units) when there is a third line.
  pages.canvasFont.pixelSize = pointsToUnits(points);
  pages.add(TextOp{QRectF(0, top, pages.pageWidth(), pages.canvasFont.pixelSize * 1.5), text,
                   pages.canvasFont, Qt::AlignHCenter});
}

// The first rule sits lower the more lines the heading has.
double firstRuleTop(bool withSubtitle, bool withThird) {
  // Only the subtitle and the third line move the rules; the title is always drawn, even when
  // empty.
  if (withSubtitle && withThird) return 120;
  if (withSubtitle) return 100;
  return 80;
}

}  // namespace

void layOutTitle(PageBuilder& pages, const TitleStep& title) {
  // Resets the canvas font to the default family and size before any line sets its size.
  pages.canvasFont = PageFont{};
  centredLine(pages, title.title, titleTop, titlePoints);
  // A subtitle or third line of only spaces counts as absent and moves the rules up.
  const bool withSubtitle = !title.subtitle.trimmed().isEmpty();
  const bool withThird = !title.third.trimmed().isEmpty();
  if (withSubtitle) centredLine(pages, title.subtitle, subtitleTop, subtitlePoints);
  if (withThird) centredLine(pages, title.third, thirdTop, thirdPoints);
  const double rule = firstRuleTop(withSubtitle, withThird);
  const double right = pages.pageWidth() - ruleInset;
  pages.add(LineOp{QLineF(ruleInset, rule, right, rule)});
  pages.add(LineOp{QLineF(ruleInset, rule + ruleGap, right, rule + ruleGap)});
}
