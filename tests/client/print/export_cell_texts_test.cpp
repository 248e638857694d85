// Texts an agent may type, exported and read back as an office program reads
// each file: only the lists' own numbers become numbers, every other text
// opens exactly as the list shows it, never as a formula or another number.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <optional>

#include "client/print/export_file.h"
#include "client/print/export_format.h"
#include "client/print/export_table.h"
#include "client/print/read_back.h"

namespace {

struct CellText {
  QString text;
  std::optional<double> number;  // what a number column holds; nothing: the text
  QString csv;                   // the field as a spreadsheet must get it
};

const QString lineBreak = QStringLiteral("三樓\n近地鐵");
const QString tab = QStringLiteral("A\tB");

const std::vector<CellText> cellTexts = {
    {"1,2", std::nullopt, "\"1,2\""},  // parking spaces 1 and 2, not 12
    {"1e5", std::nullopt, "1e5"},
    {"12", 12, "12"},
    {"1,234.50", 1234.5, "\"1,234.50\""},
    {"-5", -5, "-5"},
    {"12,345", 12345, "\"12,345\""},
    {"123,456.78", 123456.78, "\"123,456.78\""},
    {"=1+2", std::nullopt, "'=1+2"},
    {"=HYPERLINK(\"x\")", std::nullopt, "\"'=HYPERLINK(\"\"x\"\")\""},
    {"@x", std::nullopt, "'@x"},
    {"+852", std::nullopt, "'+852"},
    {"-", std::nullopt, "'-"},
    {lineBreak, std::nullopt, "\"" + lineBreak + "\""},
    {tab, std::nullopt, tab},
    {QStringLiteral("海景花園"), std::nullopt, QStringLiteral("海景花園")},
};

// One row per text, the text both in a text column (B) and in a number
// column (C); the list's oid column is left out.
ExportTable cellTextTable() {
  GridSnapshot grid;
  grid.columnWidths = {1, 100, 120, 50};
  grid.headerRows = 1;
  grid.rows.push_back({"ID", QStringLiteral("樓盤"), QStringLiteral("備註"), QStringLiteral("車位")});
  for (std::size_t i = 0; i < cellTexts.size(); ++i)
    grid.rows.push_back({QString::number(i + 1), QStringLiteral("海景"), cellTexts[i].text, cellTexts[i].text});
  grid.rowHeights.assign(grid.rows.size(), 21);
  return buildExportTable(TitleStep{}, grid, 2);
}

// The sheet's cells by reference ("B3"): a number's value or a string's text.
struct SheetCell {
  std::optional<double> number;
  QString text;
  bool formula = false;
};

QStringList sharedStrings(const QString& xml) {
  QStringList strings;
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == u"si") strings.append(QString());
    if (reader.name() == u"t") strings.last() += reader.readElementText();
  }
  return strings;
}

std::map<QString, SheetCell> sheetCells(const QString& workbook) {
  const QStringList strings = sharedStrings(zipMember(workbook, "xl/sharedStrings.xml"));
  std::map<QString, SheetCell> cells;
  QXmlStreamReader reader(zipMember(workbook, "xl/worksheets/sheet1.xml"));
  QString reference, type;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == u"c") {
      reference = reader.attributes().value("r").toString();
      type = reader.attributes().value("t").toString();
    } else if (reader.name() == u"f") {
      cells[reference].formula = true;
    } else if (reader.name() == u"v") {
      const QString value = reader.readElementText();
      if (type == u"s") cells[reference].text = strings.value(value.toInt());
      else cells[reference].number = value.toDouble();
    }
  }
  return cells;
}

// The widths of the sheet's columns (counted from 1) in characters.
std::map<int, double> sheetColumnWidths(const QString& workbook) {
  std::map<int, double> widths;
  QXmlStreamReader reader(zipMember(workbook, "xl/worksheets/sheet1.xml"));
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"col") continue;
    const auto attributes = reader.attributes();
    for (int c = attributes.value("min").toInt(); c <= attributes.value("max").toInt(); ++c)
      widths[c] = attributes.value("width").toDouble();
  }
  return widths;
}

// RFC 4180 fields, rows ended by CR LF, after the byte-order mark.
std::vector<QStringList> csvRows(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes.mid(3));
  std::vector<QStringList> rows(1);
  QString field;
  bool quoted = false, wasQuoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') field += u'"', ++i;
      else if (c == u'"') quoted = false;
      else field += c;
    } else if (c == u'"') {
      quoted = wasQuoted = true;
    } else if (c == u',' || c == u'\r') {
      rows.back().append(wasQuoted ? u'"' + QString(field).replace(u'"', QStringLiteral("\"\"")) + u'"' : field);
      field.clear();
      wasQuoted = false;
      if (c == u'\r') {
        ++i;  // the LF
        rows.emplace_back();
      }
    } else {
      field += c;
    }
  }
  rows.pop_back();
  return rows;
}

struct HtmlCell {
  QString text;
  bool markedAsText = false;
};

QString shownHtmlText(QString html) {
  static const std::pair<const char*, const char*> entities[] = {
      {"<br>", "\n"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) html.replace(entity, character);
  return html;
}

// The cells of the page's table rows, their texts as a browser shows them.
std::vector<std::vector<HtmlCell>> htmlRows(const QString& page) {
  std::vector<std::vector<HtmlCell>> rows;
  static const QRegularExpression rowPattern(QStringLiteral("<tr>(.*?)</tr>"));
  static const QRegularExpression cellPattern(QStringLiteral("<td([^>]*)>(.*?)</td>"));
  for (const auto& row : rowPattern.globalMatch(page)) {
    rows.emplace_back();
    for (const auto& cell : cellPattern.globalMatch(row.captured(1))) {
      const QString html = cell.captured(2);
      EXPECT_FALSE(html.contains(u'\n')) << "a raw line break shows as a blank";
      const QString attributes = cell.captured(1);
      rows.back().push_back({shownHtmlText(html), attributes.contains(QStringLiteral("class=\"text\"")) &&
                                                       attributes.contains(QStringLiteral("sdnum=\"1028;0;@\""))});
    }
  }
  return rows;
}

class ExportedCellTexts : public ::testing::Test {
 protected:
  QString write(const QString& name, ExportFormat format) {
    const QString file = dir.filePath(name);
    EXPECT_TRUE(writeExportFile(file, format, cellTextTable(), "t"));
    return file;
  }
  QTemporaryDir dir;
};

TEST_F(ExportedCellTexts, AWorkbookHoldsANumberOnlyWhereTheListShowedOne) {
  const QString file = write("list.xlsx", ExportFormat::Workbook);
  const std::map<QString, SheetCell> cells = sheetCells(file);
  for (std::size_t i = 0; i < cellTexts.size(); ++i) {
    const CellText& expected = cellTexts[i];
    const QString row = QString::number(i + 2);
    SCOPED_TRACE(expected.text.toStdString());
    const SheetCell& text = cells.at("B" + row);
    const SheetCell& number = cells.at("C" + row);
    EXPECT_EQ(text.text, expected.text);
    EXPECT_FALSE(text.number);
    EXPECT_FALSE(text.formula || number.formula);
    if (expected.number) {
      ASSERT_TRUE(number.number);
      EXPECT_DOUBLE_EQ(*number.number, *expected.number);
    } else {
      EXPECT_FALSE(number.number);
      EXPECT_EQ(number.text, expected.text);
    }
  }
  // "123,456.78" in "#,##0.00" takes 10 characters; a narrower column shows "###".
  EXPECT_GE(sheetColumnWidths(file).at(3), 11.0);
}

TEST_F(ExportedCellTexts, ACsvFieldThatWouldRunAsAFormulaOpensAsItsText) {
  const std::vector<QStringList> rows = csvRows(fileBytes(write("list.csv", ExportFormat::Csv)));
  ASSERT_EQ(rows.size(), cellTexts.size() + 1);
  for (std::size_t i = 0; i < cellTexts.size(); ++i) {
    SCOPED_TRACE(cellTexts[i].text.toStdString());
    EXPECT_EQ(rows[i + 1], (QStringList{QStringLiteral("海景"), cellTexts[i].csv, cellTexts[i].csv, ""}));
  }
}

TEST_F(ExportedCellTexts, AWebPageShowsLineBreaksAndMarksEveryTextAsText) {
  const QString page = QString::fromUtf8(fileBytes(write("list.htm", ExportFormat::Html)));
  EXPECT_TRUE(page.contains(QStringLiteral("三樓<br>近地鐵")));
  const std::vector<std::vector<HtmlCell>> rows = htmlRows(page);
  ASSERT_EQ(rows.size(), cellTexts.size() + 1);
  for (std::size_t i = 0; i < cellTexts.size(); ++i) {
    const CellText& expected = cellTexts[i];
    SCOPED_TRACE(expected.text.toStdString());
    const std::vector<HtmlCell>& row = rows[i + 1];
    ASSERT_EQ(row.size(), 4u);
    // A text opens as itself: "=1+2" is no formula and "1e5" no number.
    EXPECT_EQ(row[1].text, expected.text);
    EXPECT_TRUE(row[1].markedAsText);
    EXPECT_EQ(row[2].text, expected.text);
    EXPECT_EQ(row[2].markedAsText, !expected.number);
  }
  // Tabs and runs of blanks keep their room.
  EXPECT_TRUE(page.contains(QStringLiteral("white-space: pre-wrap")));
}

}  // namespace
