// Exporting the printed grid from the preview: the save dialog, the
// question before replacing, refusals that leave files alone, the success
// question and opening the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>

#include "client/print/read_back.h"
#include "client/print/ui/preview_fixture.h"
#include "client/print/ui/print_preview_form.h"
#include "shared/ui/modal_results.h"
#include "shared/ui/yes_no_form.h"

namespace {

// Replies for the question boxes: yes to replace or to open, no to decline.
constexpr int yes = ModalResult::ok;
constexpr int no = ModalResult::no;

class PreviewExport : public PreviewTest {
 protected:
  void SetUp() override {
    grid = listTable(100);
    preview.printTitle(QStringLiteral("海景地產代理"), QStringLiteral("信息列表"), "");
    preview.printGrid(50, 130, *grid, 2);
    // Records the file instead of opening it, so tests can see whether yes to the success question
    // opened it.
    preview.openExportedFile = [this](const QString& file) { opened.append(file); };
  }

  // Fills the file with known bytes so a test can tell whether it was replaced.
  void writeOld(const QString& file) {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }

  QString successQuestion(const QString& file) const {
    // 100 is the row count of the listTable(100) grid from SetUp.
    return QStringLiteral("100 個資料已成功輸出到%1, 開啟嗎?").arg(file);
  }

  std::unique_ptr<QTableWidget> grid;
  TPrintPreviewForm preview{nullptr};
  QStringList opened;
};

TEST_F(PreviewExport, AnUpperCaseXlsReplacesAnExistingFileWithAWorkbookAndOpensIt) {
  const QString file = path("LIST.XLS");
  writeOld(file);
  // Gives the file name, then yes to replacing and yes to opening.
  ScopedModalAnswerer answerer(answers({file}, {yes, yes}));
  preview.exportButton->click();
  EXPECT_EQ(shownTexts, (QStringList{QStringLiteral("檔案存在, 取代它嗎?"), successQuestion(file)}));
  EXPECT_EQ(opened, QStringList{file});
  const QString sheet = zipMember(file, "xl/worksheets/sheet1.xml");
  // The sheet starts with the heading, the title, two blank lines and the column headings, so the
  // first data row is row 6. The oid column is dropped, so 售價 is column C, and its "1,100.00" is
  // stored as the number 1100.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C6\" s=\"1\"><v>1100</v></c>"))) << sheet.left(2000).toStdString();
  EXPECT_TRUE(zipMember(file, "xl/sharedStrings.xml").contains(QStringLiteral("海景花園第100座")));
  // Hidden files are counted too, so no temporary or backup file may be left beside the workbook.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LIST.XLS"});
}

TEST_F(PreviewExport, AnUnknownSuffixLeavesAnExistingFileAloneAndAsksNothing) {
  const QString file = path("list.txt");
  writeOld(file);
  ScopedModalAnswerer answerer(answers({file}, {yes, yes}));
  preview.exportButtonClick();
  // A suffix the preview cannot export is refused before the replace question, so the yes replies
  // go unused.
  EXPECT_EQ(shownTexts, QStringList{QStringLiteral("無法使用這功能.")});
  EXPECT_EQ(fileBytes(file), QByteArray("old contents"));
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PreviewExport, NoToReplacingOrACancelledDialogKeepsTheFile) {
  const QString file = path("list.csv");
  writeOld(file);
  {
    ScopedModalAnswerer answerer(answers({file}, {no}));
    // Answers no to replacing.
    preview.exportButtonClick();
  }
  {
    // No file names are left, so the save dialog is cancelled and no question comes.
    ScopedModalAnswerer answerer(answers({}, {yes}));
    preview.exportButtonClick();
  }
  EXPECT_EQ(shownTexts, QStringList{QStringLiteral("檔案存在, 取代它嗎?")});
  EXPECT_EQ(fileBytes(file), QByteArray("old contents"));
}

TEST_F(PreviewExport, ACsvFileStartsWithTheHeadingAndReadsBackInUtf8) {
  const QString file = path("list.csv");
  ScopedModalAnswerer answerer(answers({file}, {no}));
  preview.exportButtonClick();
  EXPECT_EQ(shownTexts, QStringList{successQuestion(file)});
  EXPECT_TRUE(opened.isEmpty());
  // Skips the three bytes ahead of the text, the size of a UTF-8 byte order mark. Lines end in CR
  // LF.
  const QStringList lines = QString::fromUtf8(fileBytes(file).mid(3)).split(QStringLiteral("\r\n"));
  // Five heading lines and 100 rows.
  ASSERT_GE(lines.size(), 105);
  // Each line has five fields, the last one empty, for four printed columns.
  EXPECT_EQ(lines.mid(0, 5), (QStringList{"海景地產代理,,,,", "信息列表,,,,", ",,,,", ",,,,", "樓盤,座,售價,面積,"}));
  // A price with a comma in it is quoted.
  EXPECT_EQ(lines[5], QStringLiteral("海景花園第1座,0樓,\"1,100.00\",600,"));
}

TEST_F(PreviewExport, AFileThatCannotBeWrittenIsReportedInsteadOfSuccess) {
  const QString file = path("taken.htm");
  // A folder with the file's name exists, so the replace question comes, but it cannot be written
  // as a file.
  ASSERT_TRUE(QDir(folder.path()).mkdir("taken.htm"));
  ScopedModalAnswerer answerer(answers({file}, {yes, yes}));
  preview.exportButtonClick();
  EXPECT_EQ(shownTexts, (QStringList{QStringLiteral("檔案存在, 取代它嗎?"),
                                     QStringLiteral("無法輸出到%1.").arg(file)}));
  EXPECT_TRUE(QFileInfo(file).isDir());
}

}  // namespace
