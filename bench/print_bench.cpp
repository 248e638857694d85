// Printing and exporting a long list: a 3,000-row, 13-column grid as a
// month of deals would fill it. Times the snapshot of the grid, the layout,
// the first preview page on screen, printing every page into a PDF file and
// each export. Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/print_bench [rows]
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "client/print/export_file.h"
#include "client/print/export_table.h"
#include "client/print/page_printing.h"
#include "client/print/report_layout.h"
#include "client/print/ui/grid_capture.h"
#include "client/print/ui/page_view.h"
#include "client/print/ui/print_preview_form.h"
#include "shared/ui/chinese_fonts.h"

namespace {

constexpr int columns = 13;
constexpr int repeats = 5;

std::unique_ptr<QTableWidget> dealList(int rows) {
  const QStringList headers{"ID", "日期", "樓盤", "座", "樓", "室", "業主", "買家", "經紀",
                            "售價", "面積", "呎價", "佣金"};
  const int widths[columns] = {1, 80, 140, 40, 40, 40, 90, 90, 70, 90, 60, 70, 80};
  auto grid = std::make_unique<QTableWidget>(rows, columns);
  // Without lowering the minimum section size, the width of 1 given to the ID column below would
  // be raised to the header's default minimum.
  grid->horizontalHeader()->setMinimumSectionSize(1);
  grid->setHorizontalHeaderLabels(headers);
  for (int c = 0; c < columns; ++c) grid->setColumnWidth(c, widths[c]);
  for (int r = 0; r < rows; ++r) {
    // The cell texts repeat with r; for example r = 1234 gives ID 100035... no: ID 101234, day
    // 2026/11/5, 第11期, price "834,234" (300 + 1234 % 700 and 1234 % 1000 padded to three digits)
    // and 佣金 "7,000.00".
    const QStringList texts{QString::number(100000 + r), QStringLiteral("2026/11/%1").arg(r % 30 + 1),
                            QStringLiteral("海景花園第%1期").arg(r % 12 + 1), QString::number(r % 9 + 1),
                            QString::number(r % 40), QStringLiteral("%1室").arg(QChar(u'A' + r % 8)),
                            QStringLiteral("陳大文"), QStringLiteral("李小明"), QStringLiteral("王經紀"),
                            QStringLiteral("%1,%2").arg(300 + r % 700).arg(r % 1000, 3, 10, QChar(u'0')),
                            QString::number(400 + r % 900), QStringLiteral("%1.50").arg(7000 + r % 3000),
                            QStringLiteral("%1,000.00").arg(3 + r % 90)};
    // The table takes ownership of each item, so nothing here deletes them.
    for (int c = 0; c < columns; ++c) grid->setItem(r, c, new QTableWidgetItem(texts[c]));
  }
  return grid;
}

// The fastest and the median of a few runs, in milliseconds.
void report(const char* what, const std::function<void()>& run) {
  // Each run is timed alone; after sorting, with five repeats the median is times[2], the third
  // fastest.
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%-44s min %8.1f ms   median %8.1f ms\n", what, times.front(), times[times.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  // The platform is chosen when QApplication is built, so the default must be set before it; a
  // value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  installChineseFonts();
  // A missing argument gives 3000 rows; zero, a negative or a non-number gives 1.
  const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
  auto grid = dealList(rows);
  // Every file written below goes into this folder, which is removed with its contents when it
  // goes out of scope.
  QTemporaryDir folder;
  const Paper paper{QSizeF(210, 297), QPageLayout::Landscape};

  // The snapshot, recipe and pages built once here feed the page count, the PDF run and the
  // exports; the timed runs below rebuild them and throw the result away.
  const GridSnapshot snapshot = captureGrid(*grid);
  PrintRecipe recipe;
  recipe.steps.push_back(GridStep{QPointF(50, 56), snapshot, 8});
  const std::vector<Page> pages = layOutReport(recipe, paper.pageUnits());
  std::printf("%d rows x %d columns, A4 landscape: %zu pages\n", rows, columns, pages.size());

  report("snapshot of the grid", [&] { captureGrid(*grid); });
  report("layout of every page", [&] { layOutReport(recipe, paper.pageUnits()); });
  // Each run builds, fills and shows a new preview form, so construction is part of the time;
  // grab() forces the first page to be painted.
  report("first preview page on screen", [&] {
    TPrintPreviewForm preview(nullptr);
    preview.setOrientation(QPageLayout::Landscape);
    preview.printGrid(50, 56, *grid, 8);
    preview.show();
    preview.GmPreview1->grab();
  });
  report("print every page to PDF", [&] {
    // The page range runs from 1 to the page count, so every laid-out page is printed, and each
    // run overwrites the same file.
    printPagesToPdf(folder.filePath("list.pdf"), paper, pages, {1, static_cast<int>(pages.size())});
  });
  // The size reported is that of the file the last of the five runs left.
  std::printf("  PDF size %.1f KiB\n", QFileInfo(folder.filePath("list.pdf")).size() / 1024.0);

  // One table, with an empty title step, serves all four formats.
  const ExportTable table = buildExportTable(TitleStep{}, snapshot, 8);
  const struct {
    const char* name;
    const char* file;
    ExportFormat format;
  } exports[] = {{"export workbook (.xls)", "list.xls", ExportFormat::Workbook},
                 {"export CSV (.csv)", "list.csv", ExportFormat::Csv},
                 {"export web page (.htm)", "list.htm", ExportFormat::Html},
                 {"export document (.doc, RTF)", "list.doc", ExportFormat::Rtf}};
  for (const auto& e : exports) {
    const QString file = folder.filePath(e.file);
    // The lambda captures e and file by reference; report runs it at once, so both are still
    // alive.
    report(e.name, [&] { writeExportFile(file, e.format, table, "list"); });
    std::printf("  %s %.1f KiB\n", e.file, QFileInfo(file).size() / 1024.0);
  }
  return 0;
}
