#include "client/print/document_layout.h"
#include "client/print/export_format.h"

namespace {

// The Taiwan cut of the Chinese font the program's own windows print in;
// where it is missing, the usual Traditional Chinese font.
constexpr const char* documentFont = "AR PL UMing TW";
constexpr const char* documentFontElsewhere = "PMingLiU";
// Traditional Chinese (Taiwan), so a word processor picks its glyph forms.
constexpr const char* traditionalChinese = "\\lang1028\\langfe1028\\langnp1028\\langfenp1028";
// The heading lines in the sizes the print preview gives them.
constexpr int headingHalfPoints[] = {36, 28, 24};

QByteArray rtfText(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit == u'\\' || unit == u'{' || unit == u'}') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit == u'\n') {
      out += "\\line ";
    } else if (unit == u'\t') {
      out += "\\tab ";
    } else if (unit >= 0x20 && unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit >= 0x80) {
      // RTF's \u takes a signed 16-bit number; "?" stands in for readers
      // without Unicode. Surrogate pairs go as two escapes.
      out += "\\u" + QByteArray::number(static_cast<qint16>(unit)) + '?';
    }
  }
  return out;
}

QByteArray number(int value) { return QByteArray::number(value); }

QByteArray pageDefinition(const DocumentPage& page) {
  const QByteArray margins = "\\margl" + number(page.margin) + "\\margr" + number(page.margin) + "\\margt" +
                             number(page.margin) + "\\margb" + number(page.margin);
  QByteArray definition = "\\paperw" + number(page.width) + "\\paperh" + number(page.height) + margins;
  if (page.landscape) definition += "\\landscape";
  definition += "\n\\sectd\\pgwsxn" + number(page.width) + "\\pghsxn" + number(page.height) + "\\marglsxn" +
                number(page.margin) + "\\margrsxn" + number(page.margin) + "\\margtsxn" + number(page.margin) +
                "\\margbsxn" + number(page.margin);
  if (page.landscape) definition += "\\lndscpsxn";
  return definition + '\n';
}

// The heading lines centred above the table, then the two empty lines.
QByteArray headingParagraphs(const ExportTable& table) {
  QByteArray heading;
  for (int r = 0; r < table.headingRowCount; ++r) {
    const QString& line = table.rows[static_cast<std::size_t>(r)].value(0);
    const int size = r < 3 ? headingHalfPoints[r] : documentFontHalfPoints;
    heading += "\\pard\\qc{\\fs" + number(size) + ' ' + rtfText(line) + "}\\par\n";
  }
  return heading;
}

QByteArray rowDefinition(const DocumentBand& band, bool header) {
  QByteArray row = "\\trowd\\trgaph" + number(documentCellGap) + "\\trleft0";
  if (header) row += "\\trhdr";
  int right = 0;
  for (int width : band.widths) {
    right += width;
    row += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
           "\\cellx" + number(right);
  }
  return row + '\n';
}

// One table of the band's columns: the grid's header rows first, repeated
// at the top of every page, then its data rows.
QByteArray bandTable(const ExportTable& table, const DocumentBand& band) {
  QByteArray out;
  const QByteArray headerRow = rowDefinition(band, true);
  const QByteArray dataRow = rowDefinition(band, false);
  for (int r = table.headingRowCount; r < static_cast<int>(table.rows.size()); ++r) {
    out += r < table.headingRowCount + table.headerRowCount ? headerRow : dataRow;
    const QStringList& row = table.rows[static_cast<std::size_t>(r)];
    for (int i = 0; i < static_cast<int>(band.widths.size()); ++i) {
      const int c = band.first + i;
      out += table.isNumberColumn(c) ? "\\pard\\intbl\\qr " : "\\pard\\intbl\\ql ";
      out += rtfText(row.value(c)) + "\\cell\n";
    }
    out += "\\row\n";
  }
  return out;
}

}  // namespace

QByteArray rtfBytes(const ExportTable& table) {
  const DocumentLayout layout = layOutDocument(table);
  QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\deflang1028\\deflangfe1028\n"
                   "{\\fonttbl{\\f0\\fnil\\fcharset136\\fprq2 " + QByteArray(documentFont) +
                   "{\\*\\falt " + QByteArray(documentFontElsewhere) + "};}}\n";
  doc += pageDefinition(layout.page);
  // The one font for Chinese (double-byte) characters as well as for Latin.
  doc += "\\plain\\f0\\hich\\af0\\dbch\\af0\\loch\\f0\\fs" + number(documentFontHalfPoints);
  doc += QByteArray(traditionalChinese) + '\n';
  doc += headingParagraphs(table);
  for (std::size_t b = 0; b < layout.bands.size(); ++b) {
    // Each further run of columns begins a page, as in the print preview.
    if (b > 0) doc += "\\pard\\page\\par\n";
    doc += bandTable(table, layout.bands[b]);
    doc += "\\pard\\par\n";
  }
  doc += "}\n";
  return doc;
}
