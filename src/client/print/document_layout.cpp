#include "client/print/document_layout.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "client/print/column_bands.h"
#include "client/print/page_units.h"

namespace {

constexpr int a4ShortSide = 11906;
constexpr int a4LongSide = 16838;
constexpr int pageMargin = 567;  // 10 mm
constexpr int emTwips = documentFontHalfPoints * 10;
constexpr int tabTwips = 720;    // a word processor's default tab stop
// Room beside a cell's text: the gaps at its edges and half an em, as word
// processors round and space a little differently.
constexpr int cellMargins = 2 * documentCellGap + emTwips / 2;
constexpr int emptyColumnWidth = cellMargins + emTwips;

bool isFullWidth(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int characterWidth(char32_t c) {
  if (c == u'\t') return tabTwips;
  if (isFullWidth(c)) return emTwips;
  if (c >= u'A' && c <= u'Z') return emTwips * 4 / 5;
  return emTwips * 2 / 3;
}

// How wide a line prints, counted generously (a full-width character one em,
// others two thirds of one or more), so that the font an office program puts
// in place of the document's still holds it.
int estimatedTextWidth(const QString& line) {
  int width = 0;
  for (const char32_t c : line.toUcs4()) width += characterWidth(c);
  return width;
}

QStringList linesOf(const QString& text) {
  QString unified = text;
  unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  return unified.split(u'\n');
}

// The widest piece of the text a word processor keeps on one line: a run of
// characters between blanks, or one full-width character (Chinese breaks
// between any two).
int widestUnbreakable(const QString& text) {
  int widest = 0;
  int run = 0;
  for (const char32_t c : text.toUcs4()) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || isFullWidth(c)) {
      widest = std::max(widest, run);
      run = 0;
      if (isFullWidth(c)) widest = std::max(widest, emTwips);
    } else {
      run += characterWidth(c);
    }
  }
  return std::max(widest, run);
}

int widestLine(const QString& text) {
  int widest = 0;
  for (const QString& line : linesOf(text)) widest = std::max(widest, estimatedTextWidth(line));
  return widest;
}

// What a column needs to show every value on one line, and the least it can
// take: numbers, headers and short texts (names, dates, codes) stay on one
// line; only a long text wraps, and never inside a run without blanks.
struct ColumnNeed {
  int full = emptyColumnWidth;
  int least = emptyColumnWidth;
};

ColumnNeed columnNeed(const ExportTable& table, int column, int room) {
  const int shortText = room / 4;
  ColumnNeed need;
  const bool numbers = table.isNumberColumn(column);
  for (int r = table.headingRowCount; r < static_cast<int>(table.rows.size()); ++r) {
    const QString& text = table.rows[static_cast<std::size_t>(r)][column];
    const bool header = r < table.headingRowCount + table.headerRowCount;
    const int full = widestLine(text) + cellMargins;
    const bool whole = numbers || header || full <= shortText;
    need.full = std::max(need.full, full);
    need.least = std::max(need.least, whole ? full : widestUnbreakable(text) + cellMargins);
  }
  need.least = std::min(need.least, room);
  return need;
}

DocumentPage pageFor(int tableWidth) {
  const int widthInUnits = (tableWidth + twipsPerPageUnit - 1) / twipsPerPageUnit;
  const bool landscape = needsLandscape(widthInUnits);
  return DocumentPage{.width = landscape ? a4LongSide : a4ShortSide,
                      .height = landscape ? a4ShortSide : a4LongSide,
                      .margin = pageMargin,
                      .landscape = landscape};
}

// The band's columns at full width when they fit, otherwise at their least
// with the room left shared in proportion to what each lacks.
DocumentBand fittedBand(const std::vector<ColumnNeed>& needs, ColumnBand band, int room) {
  DocumentBand fitted{.first = band.first, .widths = {}};
  std::int64_t full = 0, least = 0;
  for (int c = band.first; c < band.end; ++c) {
    full += needs[static_cast<std::size_t>(c)].full;
    least += needs[static_cast<std::size_t>(c)].least;
  }
  for (int c = band.first; c < band.end; ++c) {
    const ColumnNeed& need = needs[static_cast<std::size_t>(c)];
    if (full <= room || full == least) {
      fitted.widths.push_back(need.full);
    } else {
      const std::int64_t spare = std::max<std::int64_t>(room - least, 0);
      fitted.widths.push_back(need.least + static_cast<int>((need.full - need.least) * spare / (full - least)));
    }
  }
  return fitted;
}

}  // namespace

DocumentLayout layOutDocument(const ExportTable& table) {
  const int widestRoom = a4LongSide - 2 * pageMargin;
  std::vector<ColumnNeed> needs;
  for (int c = 0; c < table.columnCount(); ++c) needs.push_back(columnNeed(table, c, widestRoom));
  const int fullWidth = std::accumulate(needs.begin(), needs.end(), 0,
                                        [](int sum, const ColumnNeed& need) { return sum + need.full; });
  DocumentLayout layout{.page = pageFor(fullWidth), .bands = {}};
  const int room = layout.page.textWidth();
  std::vector<int> least;
  for (const ColumnNeed& need : needs) least.push_back(need.least);
  for (const ColumnBand& band : columnBands(least, room)) layout.bands.push_back(fittedBand(needs, band, room));
  return layout;
}
