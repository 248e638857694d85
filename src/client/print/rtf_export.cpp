#include "client/print/export_format.h"

namespace {

constexpr int twipsPerPixel = 15;  // 1440 twips to the inch, 96 pixels to the inch
constexpr int defaultColumnPixels = 64;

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

QByteArray rowDefinition(const ExportTable& table) {
  QByteArray row = "\\trowd\\trgaph60";
  int right = 0;
  for (int width : table.columnWidths) {
    right += (width > 0 ? width : defaultColumnPixels) * twipsPerPixel;
    row += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(right);
  }
  return row + '\n';
}

}  // namespace

QByteArray rtfBytes(const ExportTable& table) {
  QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                   "{\\fonttbl{\\f0\\fnil\\fcharset136 PMingLiU;}}\n"
                   "\\f0\\fs20\n";
  const QByteArray definition = rowDefinition(table);
  for (const QStringList& row : table.rows) {
    doc += definition;
    for (int c = 0; c < row.size(); ++c) {
      doc += table.isNumberColumn(c) ? "\\pard\\intbl\\qr " : "\\pard\\intbl\\ql ";
      doc += rtfText(row[c]) + "\\cell\n";
    }
    doc += "\\row\n";
  }
  doc += "\\pard\n}\n";
  return doc;
}
