/*
 * Lays a recipe out step by step on one shared page builder, then adds a centred footer to every
 * page once the page count is known. A text step uses whatever canvas font the last heading left,
 * so the order of steps matters.
 */
#include "client/print/report_layout.h"

#include "client/print/page_units.h"

namespace {

constexpr double footerPixelSize = 13;
constexpr double footerBottomMm = 8;

void addFooters(std::vector<Page>& pages, QSizeF pageSize, const PageFooter& footer) {
  const int count = static_cast<int>(pages.size());
  const PageFont font{.pixelSize = footerPixelSize};
  const double top = pageSize.height() - millimetresToUnits(footerBottomMm) - footerPixelSize;
  for (int i = 0; i < count; ++i) {
    pages[static_cast<std::size_t>(i)].ops.push_back(
        TextOp{QRectF(0, top, pageSize.width(), footerPixelSize * 1.5),
               footerText(i + 1, count, footer), font, Qt::AlignHCenter});
  }
}

}  // namespace

QString footerText(int page, int pageCount, const PageFooter& footer) {
  // The page count fills %1 and the page number fills %2.
  QString text = QStringLiteral("總 %1 頁   第 %2 頁").arg(pageCount).arg(page);
  if (footer.withDate)
    text += QStringLiteral("  列印日期: ") + footer.printedAt.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
  return text;
}

void layOutText(PageBuilder& pages, const TextStep& text) {
  const PageFont& font = pages.canvasFont;
  // The box is one and a half font heights tall, like the heading and footer lines.
  pages.add(TextOp{QRectF(text.at, QSizeF(pages.pageWidth(), font.pixelSize * 1.5)), text.text,
                   font, Qt::AlignLeft});
}

std::vector<Page> layOutReport(const PrintRecipe& recipe, QSizeF pageSize, const PageFooter& footer) {
  PageBuilder pages(pageSize);
  for (const PrintStep& step : recipe.steps) {
    if (const auto* title = std::get_if<TitleStep>(&step)) layOutTitle(pages, *title);
    else if (const auto* text = std::get_if<TextStep>(&step)) layOutText(pages, *text);
    else if (const auto* grid = std::get_if<GridStep>(&step))
      layOutGrid(pages, grid->at, grid->grid, grid->lastTextColumn);
    else if (const auto* controls = std::get_if<ControlsStep>(&step))
      layOutControls(pages, controls->at, controls->form, controls->lastTextColumn);
  }
  std::vector<Page> laidOut = pages.takePages();
  // Footers are added after layout because each one shows the final total.
  if (footer.shown) addFooters(laidOut, pageSize, footer);
  return laidOut;
}
