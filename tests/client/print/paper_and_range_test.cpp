// The preview's boxes: page ranges clamped to the document, custom paper
// sizes, the listed papers and the zoom's bounds.
#include <gtest/gtest.h>

#include "client/print/page_range.h"
#include "client/print/paper.h"
#include "client/print/zoom.h"

namespace {

// Every case is clamped against a five-page document. An end past 5 becomes 5 and a start of 0
// becomes 1, and spaces around a number are ignored. A range that lies wholly outside, is
// reversed, or has a text that is not a plain integer (empty, fractional, or too large for an int)
// gives no range.
TEST(PageRange, IsClampedToTheDocumentAndRefusedWhenEmpty) {
  struct Case {
    const char* from;
    const char* to;
    std::optional<std::pair<int, int>> range;
  };
  const Case cases[] = {
      {"1", "3", std::pair{1, 3}},   {"2", "99", std::pair{2, 5}}, {"0", "2", std::pair{1, 2}},
      {"-4", "-1", std::nullopt},    {"4", "2", std::nullopt},     {"6", "9", std::nullopt},
      {" 2 ", "5", std::pair{2, 5}}, {"a", "3", std::nullopt},     {"1", "", std::nullopt},
      {"1.5", "3", std::nullopt},    {"1", "99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<PageRange> range = clampedPageRange(c.from, c.to, 5);
    ASSERT_EQ(range.has_value(), c.range.has_value()) << c.from << ".." << c.to;
    if (range) {
      EXPECT_EQ(std::pair(range->from, range->to), *c.range) << c.from << ".." << c.to;
    }
  }
}

// The first text is the height and the second the width, as QSizeF(210, 297) shows. Zero,
// negative, non-numeric, NaN, infinite, hexadecimal and oversized values such as 1e9 are refused
// on either side.
TEST(Paper, CustomSizesMustBePositiveNumbersOfSaneSize) {
  EXPECT_EQ(customPaperSize("297", "210"), QSizeF(210, 297));
  EXPECT_EQ(customPaperSize(" 100.5", "80 "), QSizeF(80, 100.5));
  for (const char* bad : {"0", "-5", "abc", "", "nan", "inf", "1e9", "0x10"}) {
    EXPECT_FALSE(customPaperSize(bad, "210")) << bad;
    EXPECT_FALSE(customPaperSize("297", bad)) << bad;
  }
}

// Index 6 is Letter, 279.4 mm tall. isA4 has only a tiny tolerance: it accepts 210.000001 but not
// 210.1.
TEST(Paper, TheListHasNineEntriesAndTheBoxesShowMillimetres) {
  EXPECT_EQ(paperNames().size(), 9);
  EXPECT_EQ(paperNames()[customPaperIndex], QStringLiteral("自定"));
  EXPECT_FALSE(listedPaperSize(customPaperIndex));
  EXPECT_EQ(millimetreText(listedPaperSize(a4PaperIndex)->height()), "297");
  EXPECT_EQ(millimetreText(listedPaperSize(6)->height()), "279.4");  // Letter
  EXPECT_TRUE(isA4(QSizeF(210.000001, 297)));
  EXPECT_FALSE(isA4(QSizeF(210.1, 297)));
  // A custom 210 x 297 prints as A4.
  EXPECT_EQ(Paper{QSizeF(210, 297)}.pageSize().id(), QPageSize::A4);
}

// A hundred steps each way reaches both bounds. Zooming out stops at zoomStep and zooming in stops
// at largestZoom.
TEST(Zoom, StaysWithinItsBounds) {
  int zoom = initialZoom;
  for (int i = 0; i < 100; ++i) zoom = zoomedOut(zoom);
  EXPECT_EQ(zoom, zoomStep);
  for (int i = 0; i < 100; ++i) zoom = zoomedIn(zoom);
  EXPECT_EQ(zoom, largestZoom);
}

}  // namespace
