// Exports: the table an export writes, each file format read back, and
// files replaced only whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cctype>

#include "client/print/export_file.h"
#include "client/print/export_format.h"
#include "client/print/export_table.h"
#include "client/print/grid_fixture.h"
#include "client/print/read_back.h"

namespace {

ExportTable smallTable() {
  GridSnapshot grid = listGrid(2);
  grid.rows[2][3] = QStringLiteral("NA");
  grid.rows[1][1] = QStringLiteral("<b>\"海\" & 'sea'</b>");
  grid.rows[2][2] = QStringLiteral("line one\nline \"two\", end");
  return buildExportTable(TitleStep{QStringLiteral("海景地產"), QStringLiteral("信息列表"), ""}, grid, 2);
}

TEST(ExportTable, HeadingRowsTwoEmptyRowsThenTheGridWithoutItsOidColumn) {
  const ExportTable table = smallTable();
  ASSERT_EQ(table.columnCount(), 5);
  ASSERT_EQ(table.rows.size(), 2u + 2u + 3u);
  EXPECT_EQ(table.rows[0], (QStringList{"海景地產", "", "", "", ""}));
  EXPECT_EQ(table.rows[1], (QStringList{"信息列表", "", "", "", ""}));
  EXPECT_EQ(table.rows[2], (QStringList{"", "", "", "", ""}));
  EXPECT_EQ(table.rows[3], (QStringList{"", "", "", "", ""}));
  EXPECT_EQ(table.rows[4], (QStringList{"樓盤", "座", "售價", "面積", ""}));
  EXPECT_EQ(table.columnWidths, (std::vector<int>{120, 60, 90, 70, 0}));
  // Text columns were 0..2 with the oid column; now 0..1.
  EXPECT_EQ(table.lastTextColumn, 1);
  EXPECT_EQ(table.dataRowCount, 2);
}

TEST(ExportTable, WithoutHeadingTheHeaderRowComesFirstAndAllTextStaysText) {
  const ExportTable table = buildExportTable(TitleStep{}, listGrid(1), -1);
  EXPECT_EQ(table.rows[0][0], QStringLiteral("樓盤"));
  EXPECT_EQ(table.lastTextColumn, 3);  // every column of the 5, less the oid column
  EXPECT_FALSE(table.isNumberColumn(3));
}

TEST(ExportFormat, IsChosenBySuffixInAnyCase) {
  EXPECT_EQ(exportFormatFor("/tmp/x.XLS"), ExportFormat::Workbook);
  EXPECT_EQ(exportFormatFor("/tmp/x.xlsx"), ExportFormat::Workbook);
  EXPECT_EQ(exportFormatFor("/tmp/x.Csv"), ExportFormat::Csv);
  EXPECT_EQ(exportFormatFor("/tmp/x.htm"), ExportFormat::Html);
  EXPECT_EQ(exportFormatFor("/tmp/x.DOC"), ExportFormat::Rtf);
  for (const char* name : {"/tmp/x.txt", "/tmp/x", "/tmp/xls", "/tmp/x.xls.bak"})
    EXPECT_FALSE(exportFormatFor(name)) << name;
}

TEST(CsvExport, QuotesWhatNeedsQuotingAfterAByteOrderMark) {
  const QByteArray bytes = csvBytes(smallTable());
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QString text = QString::fromUtf8(bytes.mid(3));
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0], QStringLiteral("海景地產,,,,"));
  EXPECT_EQ(lines[4], QStringLiteral("樓盤,座,售價,面積,"));
  EXPECT_EQ(lines[5], QStringLiteral("\"<b>\"\"海\"\" & 'sea'</b>\",1座,\"1,001.50\",501,"));
  EXPECT_TRUE(text.contains(QStringLiteral("\"line one\nline \"\"two\"\", end\",NA,502,\r\n")));

  // A cell holding only a line break is quoted too, or it would end the row.
  GridSnapshot breaks = listGrid(1);
  breaks.rows[1][1] = QStringLiteral("\n");
  breaks.rows[1][2] = QStringLiteral("\r");
  const QString broken = QString::fromUtf8(csvBytes(buildExportTable(TitleStep{}, breaks, -1)).mid(3));
  EXPECT_TRUE(broken.endsWith(QStringLiteral("\"\n\",\"\r\",\"1,001.50\",501,\r\n"))) << broken.toStdString();
}

TEST(HtmlExport, EscapesEveryTextAndSaysItsEncoding) {
  const QString page = QString::fromUtf8(htmlBytes(smallTable(), QStringLiteral("<海景>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
  EXPECT_TRUE(page.contains(QStringLiteral("<title>&lt;海景&gt;</title>")));
  EXPECT_TRUE(page.contains(QStringLiteral(
      ">&lt;b&gt;&quot;海&quot; &amp; &#39;sea&#39;&lt;/b&gt;</td>")));
  EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td align=\"right\">1,001.50</td>")));
}

// The text of an RTF document as a reader sees it: control words dropped,
// \uN escapes decoded, cells separated by tabs and rows by new lines.
QString rtfPlainText(const QByteArray& rtf) {
  QString text;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{' || c == '}' || c == '\n') continue;
    if (c != '\\') {
      text += QLatin1Char(c);
      continue;
    }
    const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
      text += QLatin1Char(next);
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < rtf.size() && (std::isalpha(static_cast<unsigned char>(rtf[end])))) ++end;
    const QByteArray word = rtf.mid(i + 1, end - i - 1);
    qsizetype numberEnd = end;
    while (numberEnd < rtf.size() && (rtf[numberEnd] == '-' || std::isdigit(static_cast<unsigned char>(rtf[numberEnd])))) ++numberEnd;
    const int number = rtf.mid(end, numberEnd - end).toInt();
    if (word == "u") {
      text += QChar(static_cast<char16_t>(static_cast<qint16>(number)));
      numberEnd += 1;  // the "?" stand-in
    } else if (word == "cell") {
      text += u'\t';
    } else if (word == "row") {
      text += u'\n';
    } else if (word == "line" || word == "par") {
      text += u'\n';
    }
    if (numberEnd < rtf.size() && rtf[numberEnd] == ' ') ++numberEnd;
    i = numberEnd - 1;
  }
  return text;
}

TEST(RtfExport, ReadsBackAsTheTableWithChineseIntact) {
  const QByteArray rtf = rtfBytes(smallTable());
  ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_EQ(rtf.count('{'), rtf.count('}'));
  for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  const QString text = rtfPlainText(rtf);
  // The heading lines stand above the table, then two empty lines.
  EXPECT_TRUE(text.contains(QStringLiteral("海景地產\n信息列表\n\n\n樓盤\t"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("樓盤\t座\t售價\t面積\t\t\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("<b>\"海\" & 'sea'</b>\t1座\t1,001.50\t501\t\t\n")));
}

class ExportFile : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
  QTemporaryDir dir;
};

TEST_F(ExportFile, WorkbookHoldsNumbersAsNumbersAndTextsAsTexts) {
  const QString file = path("list.xlsx");
  ASSERT_TRUE(writeExportFile(file, ExportFormat::Workbook, smallTable(), "t"));
  const QString sheet = zipMember(file, "xl/worksheets/sheet1.xml");
  const QString strings = zipMember(file, "xl/sharedStrings.xml");
  ASSERT_FALSE(sheet.isEmpty());
  // The amount 1,001.50 in row 6 column C is a number with the "#,##0.00" style.
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C6\" s=\"\\d+\"><v>1001.5</v></c>"))))
      << sheet.toStdString();
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"D6\" s=\"\\d+\"><v>501</v></c>"))));
  // "NA" in a number column and every text column are shared strings.
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C7\" t=\"s\"><v>\\d+</v></c>"))));
  EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A1\" t=\"s\">"))));
  EXPECT_TRUE(strings.contains(QStringLiteral("<t>NA</t>")));
  EXPECT_TRUE(strings.contains(QStringLiteral("<t>海景地產</t>")));
  EXPECT_TRUE(zipMember(file, "xl/styles.xml").contains(QStringLiteral("formatCode=\"#,##0.00\"")));
  EXPECT_TRUE(zipMember(file, "xl/workbook.xml").contains(QStringLiteral("<sheet name=\"Sheet1\"")));
}

// A sheet cell holds at most 32,767 characters: a longer text (a pasted
// remark or message) fills the cell to that length, cut between whole
// characters, instead of leaving the cell empty; shorter cells stay whole.
TEST_F(ExportFile, AWorkbookCellLongerThanASheetHoldsIsFilledToItsLimit) {
  GridSnapshot grid = listGrid(2);
  const QString emoji = QStringLiteral("😀");
  grid.rows[1][1] = QString(32766, QChar(u'\u6d77')) + emoji + QStringLiteral("tail");
  grid.rows[2][1] = QString(32767, QChar(u'a'));
  const QString file = path("long.xlsx");
  ASSERT_TRUE(writeExportFile(file, ExportFormat::Workbook,
                              buildExportTable(TitleStep{QStringLiteral("海景地產"), "", ""}, grid, 2), "t"));
  const QString strings = zipMember(file, "xl/sharedStrings.xml");
  EXPECT_TRUE(strings.contains(QStringLiteral("<t>") + QString(32766, QChar(u'\u6d77')) + emoji + QStringLiteral("</t>")));
  EXPECT_TRUE(strings.contains(QStringLiteral("<t>") + QString(32767, QChar(u'a')) + QStringLiteral("</t>")));
}

TEST_F(ExportFile, ReplacesAnExistingFileWholeAndLeavesNoTemporaryFile) {
  const QString file = path("list.csv");
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  ASSERT_TRUE(writeExportFile(file, ExportFormat::Csv, smallTable(), "t"));
  EXPECT_EQ(fileBytes(file), csvBytes(smallTable()));
  EXPECT_EQ(folderEntries(), QStringList{"list.csv"});
}

TEST_F(ExportFile, AFailedWriteLeavesTheFolderAsItWas) {
  // A folder that does not exist: nothing can be written.
  EXPECT_FALSE(writeExportFile(path("missing/list.htm"), ExportFormat::Html, smallTable(), "t"));
  // A name taken by a folder: the new file cannot take its place, and its
  // temporary file goes again.
  ASSERT_TRUE(QDir(dir.path()).mkdir("list.xls"));
  EXPECT_FALSE(writeExportFile(path("list.xls"), ExportFormat::Workbook, smallTable(), "t"));
  EXPECT_EQ(folderEntries(), QStringList());
  EXPECT_TRUE(QFileInfo(path("list.xls")).isDir());
}

}  // namespace
