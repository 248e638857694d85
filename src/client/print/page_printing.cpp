/*
 * Prints a 1-based page range. It checks the range against the pages, sets a borderless page
 * layout of the paper, scales page units to the printer's resolution and paints each page. The PDF
 * variant only sets up a high-resolution PDF printer first.
 */
#include "client/print/page_printing.h"

#include <QPainter>
#include <QPrinter>

#include "client/print/page_painter.h"
#include "client/print/page_units.h"

bool printPages(QPrinter& printer, const Paper& paper, const std::vector<Page>& pages,
                PageRange range) {
  if (range.from < 1 || range.from > range.to || range.to > static_cast<int>(pages.size())) return false;
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(paper.pageSize(), paper.orientation, QMarginsF()));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // At 1200 dpi the scale is 12.5, so 96 units, one inch, fill 1200 device dots.
  const double scale = printer.resolution() / pageUnitsPerInch;
  for (int page = range.from; page <= range.to; ++page) {
    // The first page is the one begin opened; newPage comes only between pages.
    if (page > range.from) printer.newPage();
    painter.save();
    painter.scale(scale, scale);
    paintPage(painter, pages[static_cast<std::size_t>(page - 1)]);
    painter.restore();
  }
  return painter.end();
}

bool printPagesToPdf(const QString& fileName, const Paper& paper, const std::vector<Page>& pages,
                     PageRange range) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  return printPages(printer, paper, pages, range);
}
