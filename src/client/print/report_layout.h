#pragma once
// Lays a report out on pages of one size: the heading, grids across as many
// pages as they need with their header repeated, a form's controls.
#include <QDateTime>
#include <QSizeF>

#include <vector>

#include "client/print/page.h"
#include "client/print/page_builder.h"
#include "client/print/print_recipe.h"

// Margins of the pages a grid runs onto.
inline constexpr double gridTopMarginMm = 15;
inline constexpr double gridBottomMarginMm = 5;
inline constexpr double pageSideMarginMm = 5;

// The centred line at the foot of every page, when the report has one.
struct PageFooter {
  bool shown = false;
  bool withDate = false;
  QDateTime printedAt;
};

std::vector<Page> layOutReport(const PrintRecipe& recipe, QSizeF pageSize,
                               const PageFooter& footer = {});

// The drawing steps, each on the pages of the builder.
void layOutTitle(PageBuilder& pages, const TitleStep& title);
void layOutText(PageBuilder& pages, const TextStep& text);
void layOutGrid(PageBuilder& pages, QPointF at, const GridSnapshot& grid, int lastTextColumn);
void layOutControls(PageBuilder& pages, QPointF at, const FormSnapshot& form, int lastTextColumn);

// The footer text of page `page` of `pageCount`.
QString footerText(int page, int pageCount, const PageFooter& footer);
