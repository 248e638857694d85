// Laying reports out on pages: the heading's lines and rules, grids across
// pages with their header repeated and no row cut, and a form's controls.
#include "client/print/report_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "client/print/grid_fixture.h"
#include "client/print/page_font.h"
#include "client/print/page_units.h"
#include "client/print/paper.h"

namespace {

// These are A4 page sizes in layout units, in both orientations; the other tests measure positions
// and page edges against them.
const QSizeF a4Portrait = Paper{QSizeF(210, 297), QPageLayout::Portrait}.pageUnits();
const QSizeF a4Landscape = Paper{QSizeF(210, 297), QPageLayout::Landscape}.pageUnits();

// Collects the y1 of every line op in drawing order; for a heading, these are its rules.
std::vector<double> ruleTops(const Page& page) {
  std::vector<double> tops;
  for (const DrawOp& op : page.ops)
    if (const auto* line = std::get_if<LineOp>(&op)) tops.push_back(line->line.y1());
  return tops;
}

// Lays out a recipe holding only this one step, on portrait A4 unless another size is given.
std::vector<Page> layOut(PrintStep step, QSizeF pageSize = a4Portrait) {
  PrintRecipe recipe;
  recipe.steps.push_back(std::move(step));
  return layOutReport(recipe, pageSize);
}

// The first rule sits at 80 under the title alone and moves down 20 for each further heading line:
// 100 with a subtitle, 120 with a third line as well. A blank subtitle counts as none, and a third
// line without a subtitle adds nothing. The second rule is always 5 below the first, and both run
// from 50 in from each side.
TEST(TitleLayout, RulesSitUnderTheLastHeadingLine) {
  struct Case {
    QString subtitle, third;
    double firstRule;
  };
  for (const Case& c : {Case{"", "", 80}, Case{"信息列表", "", 100}, Case{"信息列表", "2026", 120},
                        Case{"  ", "", 80}, Case{"", "2026", 80}}) {
    const std::vector<Page> pages = layOut(TitleStep{QStringLiteral("海景地產"), c.subtitle, c.third});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(ruleTops(pages[0]), (std::vector<double>{c.firstRule, c.firstRule + 5}))
        << c.subtitle.toStdString() << "|" << c.third.toStdString();
    for (const DrawOp& op : pages[0].ops) {
      if (const auto* line = std::get_if<LineOp>(&op)) {
        EXPECT_EQ(line->line.x1(), 50);
        EXPECT_DOUBLE_EQ(line->line.x2(), a4Portrait.width() - 50);
      }
    }
  }
}

// The title has pixel size 24 for 18 points, in a box as wide as the page so that centring puts it
// mid-page. The subtitle sits at 75 at 14 points, and the own text at (50, 120) is left-aligned in
// that same last heading font.
TEST(TitleLayout, LinesAreCentredAtTheirSizesAndAnOwnTextTakesTheLastFont) {
  PrintRecipe recipe;
  recipe.steps.push_back(TitleStep{QStringLiteral("海景地產"), QStringLiteral("按揭計算機"), ""});
  recipe.steps.push_back(TextStep{QPointF(50, 120), QStringLiteral("樓價: 1,000,000")});
  const std::vector<Page> pages = layOutReport(recipe, a4Landscape);
  const std::vector<const TextOp*> texts = textsOf(pages[0]);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->box.top(), 50);
  EXPECT_DOUBLE_EQ(texts[0]->font.pixelSize, 24);  // 18 points
  EXPECT_EQ(texts[0]->alignment, Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(texts[0]->box.width(), a4Landscape.width());
  EXPECT_EQ(texts[1]->box.top(), 75);
  EXPECT_DOUBLE_EQ(texts[1]->font.pixelSize, pointsToUnits(14));
  EXPECT_EQ(texts[2]->box.topLeft(), QPointF(50, 120));
  EXPECT_EQ(texts[2]->alignment, Qt::AlignLeft);
  EXPECT_DOUBLE_EQ(texts[2]->font.pixelSize, pointsToUnits(14));
}

// The limit is a grid width of 701: anything wider is laid out on landscape paper, whose width
// exceeds its height.
TEST(Orientation, GridsWiderThan701PrintInLandscape) {
  EXPECT_FALSE(needsLandscape(701));
  EXPECT_TRUE(needsLandscape(702));
  EXPECT_GT(a4Landscape.width(), a4Landscape.height());
}

// Every page of a long grid: its header first, every row whole, each data row once.
TEST(GridLayout, HundredRowsRepeatTheHeaderAndCutNoRow) {
  // A hundred rows overflow one portrait page. The first page starts the header at the step's y of
  // 130, and each later page repeats it at the grid top margin.
  const GridSnapshot grid = listGrid(100);
  const std::vector<Page> pages = layOut(GridStep{QPointF(50, 130), grid, 2});
  ASSERT_GE(pages.size(), 2u);
  const double foot = a4Portrait.height() - millimetresToUnits(gridBottomMarginMm);
  // A multiset keeps duplicates, so when both it and the set built from it hold 100, each row was
  // printed exactly once.
  std::multiset<QString> printedRows;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<const TextOp*> texts = textsOf(pages[p]);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->text, QStringLiteral("樓盤")) << "page " << p + 1;
    EXPECT_EQ(texts[0]->box.top(), p == 0 ? 130 : millimetresToUnits(gridTopMarginMm));
    for (const TextOp* text : texts) {
      EXPECT_LE(text->box.bottom(), foot);
      EXPECT_TRUE(text->clip);
      if (text->text.startsWith(QStringLiteral("海景花園"))) printedRows.insert(text->text);
    }
  }
  EXPECT_EQ(printedRows.size(), 100u);
  EXPECT_EQ(std::set<QString>(printedRows.begin(), printedRows.end()).size(), 100u);
}

// Columns 3 and 4 hold numbers, so their headers and values (amounts with a point, areas 501 to
// 503) must be right-aligned. Nothing from the oid column, "ID" or 1001 upward, may appear.
TEST(GridLayout, TheOidColumnIsLeftOutAndNumberColumnsAlignRight) {
  const std::vector<Page> pages = layOut(GridStep{QPointF(50, 56), listGrid(3), 2});
  for (const TextOp* text : textsOf(pages[0])) {
    EXPECT_NE(text->text, QStringLiteral("ID"));
    EXPECT_FALSE(text->text.startsWith(u"100"));
    const bool number = text->text == u"售價" || text->text == u"面積" || text->text.contains(u'.') ||
                        text->text.startsWith(u"50");
    EXPECT_EQ(text->alignment, number ? Qt::AlignRight : Qt::AlignLeft) << text->text.toStdString();
  }
  // Column 1 starts where the 1-pixel column would have been.
  EXPECT_EQ(textsOf(pages[0])[0]->box.left(), 52);
}

// The result grid's amounts at its narrow widths: the widest price, a
// thousand-foot area beside it, a building name longer than its column.
TEST(GridLayout, NumbersPrintWholeInTheirColumnAndLongTextsEndInAMark) {
  // This grid uses a 16-pixel font in columns only 50 wide. The largest numbers must still fit,
  // while the building name is too long for its 60.
  GridSnapshot grid;
  grid.font.pixelSize = 16;
  grid.columnWidths = {1, 60, 50, 50, 50};
  grid.headerRows = 1;
  grid.rows = {{"ID", "樓盤", "面積", "售(萬)", "尺價"},
               {"1", "太古城 金星閣", "1,079", "1,117.90", "10,360"},
               {"2", "海景", "32,767", "100,000.50", "1,000,000,000"},
               {"3", "寫字樓", "-5", "2,104.90", "NAN"}};
  grid.rowHeights = {24, 21, 21, 21};
  const std::vector<Page> pages = layOut(GridStep{QPointF(50, 56), grid, 1}, a4Landscape);
  ASSERT_EQ(pages.size(), 1u);
  // Keying texts by their top sorts them into rows from top to bottom, with row 0 as the header.
  // Within a row, the texts are taken to come in column order.
  std::map<double, std::vector<const TextOp*>> rows;
  for (const TextOp* text : textsOf(pages[0])) rows[text->box.top()].push_back(text);
  ASSERT_EQ(rows.size(), 4u);
  int row = 0;
  for (const auto& [top, texts] : rows) {
    ASSERT_EQ(texts.size(), 4u);
    for (int c = 1; c <= 4; ++c) {
      const TextOp& op = *texts[static_cast<std::size_t>(c - 1)];
      const QString& cell = grid.rows[static_cast<std::size_t>(row)][c];
      SCOPED_TRACE(cell.toStdString());
      // What is drawn fits its box, so the clip cuts nothing and no text
      // reaches into its neighbour's box.
      EXPECT_LE(textWidth(op.font, op.text), op.box.width());
      if (c > 1) {
        EXPECT_LE(texts[static_cast<std::size_t>(c - 2)]->box.right(), op.box.left());
        EXPECT_EQ(op.text, cell);  // numbers whole, never cut
      } else if (op.text != cell) {
        EXPECT_TRUE(op.text.endsWith(u"…") && cell.startsWith(op.text.chopped(1)));
      }
    }
    ++row;
  }
  EXPECT_EQ(rows.begin()->second.size(), 4u);
  EXPECT_EQ(std::next(rows.begin())->second[0]->text.back(), u'…');  // 太古城 金星閣 in 60
}

// Two 400-wide columns already exceed the 794-wide page, so each column goes to a page of its own:
// four pages for five short rows. Every header must appear, either at the step's top or at the top
// margin.
TEST(GridLayout, ColumnsBeyondThePageContinueOnFurtherPages) {
  GridSnapshot grid = listGrid(5);
  grid.columnWidths = {1, 400, 400, 400, 400};  // 1600 wide on a 794-wide page
  const std::vector<Page> pages = layOut(GridStep{QPointF(50, 56), grid, 2});
  ASSERT_EQ(pages.size(), 4u);
  std::set<QString> headers;
  for (const Page& page : pages) {
    for (const TextOp* text : textsOf(page)) {
      EXPECT_LE(text->box.right(), a4Portrait.width());
      if (text->box.top() == 56 || text->box.top() == millimetresToUnits(gridTopMarginMm)) headers.insert(text->text);
    }
  }
  EXPECT_EQ(headers, (std::set<QString>{"樓盤", "座", "售價", "面積"}));
}

// Starting 40 units above the page foot leaves no room for the header and a row. The first page
// therefore stays empty and the grid begins on page 2.
TEST(GridLayout, AGridStartingNearTheFootBeginsOnANewPage) {
  const std::vector<Page> pages = layOut(GridStep{QPointF(50, a4Portrait.height() - 40), listGrid(2), 2});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(pages[0].ops.empty());
}

TEST(ControlsLayout, MemoLinesContinueOnANewPageBelowTheLimit) {
  FormSnapshot form;
  FormMemo memo{QRectF(30, 900, 500, 200), {}, PageFont{}, 19};
  for (int i = 0; i < 12; ++i) memo.lines.append(QStringLiteral("第%1行").arg(i));
  form.items.push_back(memo);
  form.items.push_back(FormText{QRectF(30, 200, 100, 20), QStringLiteral("之後"), PageFont{}, Qt::AlignLeft});
  const std::vector<Page> pages = layOut(ControlsStep{QPointF(0, 0), form, -1});
  ASSERT_EQ(pages.size(), 2u);
  const double limit = a4Portrait.height() - 80;  // 1042.6
  const std::vector<const TextOp*> first = textsOf(pages[0]);
  const std::vector<const TextOp*> second = textsOf(pages[1]);
  // 900, 919, ... 1033 fit; 1052 lies below the limit and is the last on page 1.
  ASSERT_EQ(first.size(), 9u);
  EXPECT_GT(first.back()->box.top(), limit);
  EXPECT_EQ(second[0]->text, QStringLiteral("第9行"));
  // The continued memo lines start one line height below 50 on the new page, at 69.
  EXPECT_EQ(second[0]->box.top(), 50 + 19);
  // A control after the memo prints on the page the memo ended on.
  EXPECT_EQ(second.back()->text, QStringLiteral("之後"));
}

// Only the checked box draws lines, two for its tick, while both boxes draw a frame and the empty
// image draws nothing. Positions are offset by the step's origin: the box at (100, 100) moves to
// (130, 220), and its label starts 20 further right, at 150.
TEST(ControlsLayout, CheckBoxesTickOnlyWhenCheckedAndEmptyPicturesAreSkipped) {
  FormSnapshot form;
  form.items.push_back(FormCheckBox{QRectF(100, 100, 80, 20), QStringLiteral("只列出自己"), true, PageFont{}});
  form.items.push_back(FormCheckBox{QRectF(100, 140, 80, 20), QStringLiteral("未選"), false, PageFont{}});
  form.items.push_back(FormImage{QRectF(10, 10, 0, 0), QImage()});
  const std::vector<Page> pages = layOut(ControlsStep{QPointF(30, 120), form, -1});
  int lines = 0, frames = 0, images = 0;
  for (const DrawOp& op : pages[0].ops) {
    lines += std::holds_alternative<LineOp>(op);
    frames += std::holds_alternative<FrameOp>(op);
    images += std::holds_alternative<ImageOp>(op);
  }
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(images, 0);
  EXPECT_EQ(textsOf(pages[0])[0]->box.topLeft(), QPointF(150, 220));
}

// The grid's rectangle at (20, 300) plus the step origin (30, 120) places it at (50, 420). Its
// first text therefore starts at left 52, as for a grid step at x 50.
TEST(ControlsLayout, AGridAmongTheControlsPrintsAtItsPlace) {
  FormSnapshot form;
  form.items.push_back(FormGrid{QRectF(20, 300, 400, 200), listGrid(2)});
  const std::vector<Page> pages = layOut(ControlsStep{QPointF(30, 120), form, 1});
  const std::vector<const TextOp*> texts = textsOf(pages[0]);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0]->box.top(), 420);
  EXPECT_EQ(texts[0]->box.left(), 52);
}

// The footer is the last text drawn on each page, so page 2 of N must end with "總 N 頁   第 2 頁".
TEST(Footer, EveryPageCountsThePages) {
  PrintRecipe recipe;
  recipe.steps.push_back(GridStep{QPointF(50, 56), listGrid(100), 2});
  const std::vector<Page> pages =
      layOutReport(recipe, a4Portrait, PageFooter{true, false, QDateTime()});
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(textsOf(pages[1]).back()->text, QStringLiteral("總 %1 頁   第 2 頁").arg(pages.size()));
}

}  // namespace
