// The word-processor document read back as a word processor lays it out:
// the page it states, and tables that fit its text width with every column
// wide enough for its header and widest value, split like the preview
// splits a wide grid when the page cannot hold them all.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cctype>
#include <cstring>
#include <map>

#include "client/print/export_format.h"
#include "client/print/export_table.h"

namespace {

// The page and tables of an RTF document (the subset the export writes).
struct RtfRow {
  std::vector<int> rightEdges;  // \cellx: twips from the left margin
  QStringList cells;
  bool header = false;          // repeated at the top of every page
};

struct RtfDocument {
  std::map<QByteArray, int> words;  // the first value of each control word
  std::vector<std::vector<RtfRow>> tables;

  int value(const char* word) const {
    const auto it = words.find(word);
    return it == words.end() ? -1 : it->second;
  }
  bool has(const char* word) const { return words.count(word) > 0; }
  int textWidth() const { return value("paperw") - value("margl") - value("margr"); }
};

RtfDocument readRtf(const QByteArray& rtf) {
  RtfDocument doc;
  RtfRow row;
  QString cell;
  bool inTable = false;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{' || c == '}' || c == '\n') continue;
    if (c != '\\' || (i + 1 < rtf.size() && std::strchr("\\{}", rtf[i + 1]))) {
      if (c == '\\') ++i;
      cell += QLatin1Char(rtf[i]);
      continue;
    }
    qsizetype end = i + 1;
    while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
    const QByteArray word = rtf.mid(i + 1, end - i - 1);
    qsizetype numberEnd = end;
    while (numberEnd < rtf.size() && (rtf[numberEnd] == '-' || std::isdigit(static_cast<unsigned char>(rtf[numberEnd]))))
      ++numberEnd;
    const bool hasNumber = numberEnd > end;
    const int number = rtf.mid(end, numberEnd - end).toInt();
    if (!doc.words.count(word)) doc.words[word] = hasNumber ? number : 0;
    if (word == "u") {
      cell += QChar(static_cast<char16_t>(static_cast<qint16>(number)));
      ++numberEnd;  // the "?" stand-in
    } else if (word == "line") {
      cell += u'\n';
    } else if (word == "tab") {
      cell += u'\t';
    } else if (word == "trowd") {
      row = RtfRow{};
      if (!inTable) doc.tables.emplace_back();
      inTable = true;
      cell.clear();
    } else if (word == "cellx") {
      row.rightEdges.push_back(number);
    } else if (word == "trhdr") {
      row.header = true;
    } else if (word == "cell") {
      row.cells.append(cell);
      cell.clear();
    } else if (word == "row") {
      doc.tables.back().push_back(row);
    } else if (word == "par") {
      inTable = false;
      cell.clear();
    }
    if (numberEnd < rtf.size() && rtf[numberEnd] == ' ') ++numberEnd;
    i = numberEnd - 1;
  }
  return doc;
}

std::vector<int> columnWidths(const RtfRow& row) {
  std::vector<int> widths;
  int left = 0;
  for (int right : row.rightEdges) {
    widths.push_back(right - left);
    left = right;
  }
  return widths;
}

// The least room a line needs at 10 points in the font a word processor
// here puts in place of the document's (digits 0.64 em, "," and "." 0.32 em,
// Chinese 1 em), with the cell's gap of 60 twips on either side.
int leastWidth(const QString& line) {
  double ems = 0;
  for (const QChar c : line) ems += c.unicode() >= 0x2E80 ? 1.0 : (c == u',' || c == u'.') ? 0.32 : 0.64;
  return static_cast<int>(ems * 200) + 120;
}

// A list's columns (after its 1-pixel oid column), header and widths.
struct Column {
  QString header;
  int width;
};

ExportTable listTable(const std::vector<Column>& columns, const std::vector<QStringList>& rows, int lastTextColumn) {
  GridSnapshot grid;
  grid.columnWidths = {1};
  grid.rows.push_back({"ID"});
  for (const Column& column : columns) {
    grid.columnWidths.push_back(column.width);
    grid.rows[0].append(column.header);
  }
  grid.headerRows = 1;
  int id = 1;
  for (const QStringList& row : rows) grid.rows.push_back(QStringList{QString::number(id++)} + row);
  grid.rowHeights.assign(grid.rows.size(), 21);
  return buildExportTable(TitleStep{QStringLiteral("海景地產"), "", ""}, grid, lastTextColumn);
}

// The property list's columns, with values as long as a list shows them.
ExportTable propertyList() {
  const std::vector<Column> columns = {
      {"類別", 60}, {"鎖匙", 50}, {"地區", 100}, {"樓盤", 160}, {"屋型", 80}, {"細節", 80},
      {"層數", 50}, {"單位", 50}, {"面積", 50}, {"售(萬)", 50}, {"尺價", 60}, {"租(千)", 50},
      {"平台", 50}, {"天台", 50}, {"車位", 50}};
  const std::vector<QStringList> rows = {
      {"住宅", "有", "沙田", "海景花園第三期", "三房兩廳", "連車位", "23", "A", "1,234", "1,234.50",
       "10,003", "123,456.78", "12,345", "1,200", "1,2"},
      {"商舖", "", "尖沙咀", "彌敦道中心", "地舖", "", "G", "12", "560", "980", "17,500", "45",
       "0", "0", "0"}};
  return listTable(columns, rows, 8);
}

// A column's texts from the grid's header row down.
std::vector<QString> expectedTexts(const ExportTable& table, int column) {
  std::vector<QString> texts;
  for (std::size_t r = static_cast<std::size_t>(table.headingRowCount); r < table.rows.size(); ++r)
    texts.push_back(table.rows[r][column]);
  return texts;
}

// Every table fits the text width, every column holds its header and widest
// value on one line, and the columns come in order, each once.
void expectEveryColumnFits(const ExportTable& table, const RtfDocument& doc) {
  int column = 0;
  for (const std::vector<RtfRow>& rows : doc.tables) {
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows.front().header);
    EXPECT_LE(rows.front().rightEdges.back(), doc.textWidth());
    const std::vector<int> widths = columnWidths(rows.front());
    for (std::size_t i = 0; i < widths.size(); ++i, ++column) {
      const std::vector<QString> texts = expectedTexts(table, column);
      ASSERT_EQ(rows.size(), texts.size());
      for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].cells.value(static_cast<int>(i)), texts[r]);
        if (table.isNumberColumn(column) || r == 0 || texts[r].size() < 12) {
          EXPECT_GE(widths[i], leastWidth(texts[r])) << texts[r].toStdString() << " in column " << column;
        }
      }
    }
  }
  EXPECT_EQ(column, table.columnCount());
}

TEST(DocumentExport, ThePropertyListFillsALandscapeA4PageWithEveryValueOnOneLine) {
  const ExportTable table = propertyList();
  const QByteArray rtf = rtfBytes(table);
  const RtfDocument doc = readRtf(rtf);
  EXPECT_EQ(doc.value("paperw"), 16838);
  EXPECT_EQ(doc.value("paperh"), 11906);
  EXPECT_TRUE(doc.has("landscape"));
  EXPECT_TRUE(doc.has("lndscpsxn"));
  EXPECT_GT(doc.value("margl"), 0);
  ASSERT_EQ(doc.tables.size(), 1u);
  expectEveryColumnFits(table, doc);
  // Marked as Traditional Chinese, for the glyph forms.
  for (const char* word : {"lang", "langfe", "deflangfe"}) EXPECT_EQ(doc.value(word), 1028) << word;
}

TEST(DocumentExport, ANarrowListStaysOnAPortraitPage) {
  const ExportTable table = listTable({{"樓盤", 160}, {"地區", 100}, {"落成", 60}},
                                      {{"海景花園", "沙田", "1,998"}, {"彌敦道中心", "尖沙咀", "2,001"}}, 2);
  const RtfDocument doc = readRtf(rtfBytes(table));
  EXPECT_EQ(doc.value("paperw"), 11906);
  EXPECT_EQ(doc.value("paperh"), 16838);
  EXPECT_FALSE(doc.has("landscape"));
  ASSERT_EQ(doc.tables.size(), 1u);
  expectEveryColumnFits(table, doc);
}

TEST(DocumentExport, ALongMessageWrapsInItsColumnWhileDatesAndNamesStayWhole) {
  const QString message = QStringLiteral("明天下午三時到海景花園第三期看樓, 請帶鎖匙。").repeated(20);
  const ExportTable table = listTable({{"日期", 80}, {"發信人", 60}, {"收信人", 60}, {"信息", 400}},
                                      {{"2026/12/13", "陳大文", "李小明", message}, {"2026/12/01", "ADMIN", "王經紀", "好"}}, 6);
  const RtfDocument doc = readRtf(rtfBytes(table));
  EXPECT_TRUE(doc.has("landscape"));
  ASSERT_EQ(doc.tables.size(), 1u);
  expectEveryColumnFits(table, doc);
  // The message column is narrowed to what the page leaves it.
  EXPECT_LT(columnWidths(doc.tables[0][0])[3], leastWidth(message));
}

TEST(DocumentExport, ATableWiderThanTheLandscapePageSplitsIntoRunsOfColumnsOnNewPages) {
  std::vector<Column> columns;
  QStringList values;
  for (int c = 0; c < 20; ++c) {
    columns.push_back({QStringLiteral("金額%1").arg(c + 1), 70});
    values.append(QStringLiteral("123,456,789.%1").arg(c + 10));
  }
  const ExportTable table = listTable(columns, {values, values}, 0);
  const QByteArray rtf = rtfBytes(table);
  const RtfDocument doc = readRtf(rtf);
  EXPECT_TRUE(doc.has("landscape"));
  ASSERT_GT(doc.tables.size(), 1u);
  expectEveryColumnFits(table, doc);
  EXPECT_EQ(rtf.count("\\page"), static_cast<qsizetype>(doc.tables.size() - 1));
}

}  // namespace
