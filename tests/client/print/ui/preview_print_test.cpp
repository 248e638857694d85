// Printing through the preview into PDF files, read back with pdftotext and
// looked at with pdftoppm: grids across pages, the heading, a form's controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "client/print/page_units.h"
#include "client/print/read_back.h"
#include "client/print/ui/grid_capture.h"
#include "client/print/ui/print_preview_form.h"
#include "client/print/ui/preview_fixture.h"

namespace {

class PreviewPrint : public PreviewTest {
 protected:
  // Prints pages from..to of the preview into a PDF file through its boxes.
  QString printToPdf(TPrintPreviewForm& preview, const QString& from, const QString& to,
                     const QString& name = "report.pdf") {
    // The answerer lives only while the click runs and hands the save dialog the PDF path.
    ScopedModalAnswerer answerer(answers({path(name)}));
    // Sets the PDF printer, then the page range through the boxes, as a user would.
    preview.printer->setCurrentText(TPrintPreviewForm::pdfPrinterName());
    preview.fromPage->setText(from);
    preview.toPage->setText(to);
    preview.printButton->click();
    return path(name);
  }
};

TEST_F(PreviewPrint, AHundredRowsOnA4RepeatTheHeaderOnEveryPageAndLoseNoRow) {
  auto grid = listTable(100);
  TPrintPreviewForm preview(nullptr);
  preview.setOrientation(QPageLayout::Portrait);
  preview.printTitle(QStringLiteral("海景地產代理"), QStringLiteral("信息列表"), "");
  preview.printGrid(50, 130, *grid, 2);
  const int pages = preview.pageCount();
  // At least three pages, so the header check covers pages other than the first.
  ASSERT_GE(pages, 3);

  // 99 is beyond the page count and is cut to it, so every page prints.
  const QString pdf = printToPdf(preview, "1", "99");
  ASSERT_EQ(pdfPageCount(pdf), pages);
  QString all;
  for (int page = 1; page <= pages; ++page) {
    const QString text = pdfText(pdf, page);
    EXPECT_TRUE(text.contains(QStringLiteral("樓盤"))) << "page " << page;
    EXPECT_TRUE(text.contains(QStringLiteral("售價"))) << "page " << page;
    // The heading prints on page 1 only, while the column headings repeat on every page.
    EXPECT_EQ(text.contains(QStringLiteral("海景地產代理")), page == 1);
    all += text;
  }
  for (int r = 1; r <= 100; ++r)
    EXPECT_EQ(all.count(QStringLiteral("海景花園第%1座 ").arg(r)), 1) << r;
  // The last row's price, 1,100 + 99.
  EXPECT_TRUE(all.contains(QStringLiteral("1,199.00")));
  // The last oid, 5000 + 99.
  EXPECT_FALSE(all.contains(QStringLiteral("5099")));  // the oid column is not printed

  const QString png = pictureFile("grid_page1.png");
  // The old picture is removed so that a failed conversion cannot pass with it.
  QFile::remove(png);
  ASSERT_TRUE(pdfPageToPng(pdf, 1, png));
  QImage image(png);
  ASSERT_FALSE(image.isNull());
  // Wider than high would mean landscape.
  EXPECT_LT(image.width(), image.height());  // portrait
}

TEST_F(PreviewPrint, ARangeIsClampedAndTheCurrentPagePrintsAlone) {
  auto grid = listTable(100);
  TPrintPreviewForm preview(nullptr);
  preview.printGrid(50, 56, *grid, 2);
  const int pages = preview.pageCount();
  // A to page of 999 is cut to the last page, so pages 2 to the end print.
  EXPECT_EQ(pdfPageCount(printToPdf(preview, "2", "999", "range.pdf")), pages - 1);

  ScopedModalAnswerer refusal(answers({}));
  // A from page after the to page is refused with a message.
  preview.fromPage->setText("3");
  preview.toPage->setText("2");
  preview.printButton->click();
  EXPECT_EQ(shownTexts, QStringList{QStringLiteral("頁數範圍錯誤.")});

  preview.show();
  // Moves to page 2, which the current-page button prints alone.
  preview.uNext->click();
  ScopedModalAnswerer current(answers({path("current.pdf")}));
  preview.printCurrentButton->click();
  EXPECT_EQ(pdfPageCount(path("current.pdf")), 1);
  // The column headings also head page 2.
  EXPECT_TRUE(pdfText(path("current.pdf")).contains(QStringLiteral("樓盤")));
}

TEST_F(PreviewPrint, GridWidthsOf701And702ChoosePortraitAndLandscape) {
  for (int lastWidth : {240, 241}) {
    auto grid = listTable(3);
    grid->setColumnWidth(3, 220);
    grid->setColumnWidth(4, lastWidth);  // 1 + 160 + 80 + 220 + 240 = 701
    // The width that captureGrid reports picks the orientation through needsLandscape.
    const int total = captureGrid(*grid).totalWidth();
    TPrintPreviewForm preview(nullptr);
    preview.setOrientation(needsLandscape(total) ? QPageLayout::Landscape : QPageLayout::Portrait);
    preview.printGrid(50, 130, *grid, 2);
    const QString pdf = printToPdf(preview, "1", "1", QStringLiteral("w%1.pdf").arg(total));
    const QString png = path(QStringLiteral("w%1.png").arg(total));
    ASSERT_TRUE(pdfPageToPng(pdf, 1, png));
    const QImage image(png);
    // Only a width of 702 gives a landscape page.
    EXPECT_EQ(image.width() > image.height(), total == 702) << total;
    // Guards that the captured width is the plain sum of the column widths.
    EXPECT_TRUE(total == 701 || total == 702) << total;
  }
}

TEST_F(PreviewPrint, AFormsControlsPrintAsTheyStand) {
  QWidget form;
  form.resize(760, 700);
  auto* label = new QLabel(QStringLiteral("由員工:"), &form);
  label->setGeometry(20, 20, 80, 24);
  auto* grey = new QLabel(QStringLiteral("灰色說明"), &form);
  grey->setGeometry(20, 50, 80, 24);
  QPalette palette = grey->palette();
  // Label text in this grey must not print.
  palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  grey->setPalette(palette);
  auto* edit = new QLineEdit(QStringLiteral("陳大文"), &form);
  edit->setGeometry(110, 20, 200, 24);
  auto* combo = new QComboBox(&form);
  combo->addItems({QStringLiteral("所有"), QStringLiteral("李小明")});
  combo->setCurrentIndex(1);
  combo->setGeometry(110, 60, 200, 24);
  auto* memo = new QPlainTextEdit(&form);
  memo->setGeometry(20, 100, 300, 200);
  // Twelve repeats make one line far wider than the 300-pixel memo, so it must wrap.
  memo->setPlainText(QStringLiteral("第一行\n") + QStringLiteral("很長的信息").repeated(12));
  auto* check = new QCheckBox(QStringLiteral("只列出自己有關的信息"), &form);
  check->setGeometry(20, 320, 300, 24);
  check->setChecked(true);
  auto* button = new QPushButton(QStringLiteral("儲存 F4"), &form);
  button->setGeometry(400, 20, 100, 30);
  auto grid = listTable(3);
  // A grid inside the form prints its rows: row 3 shows as 海景花園第3座 with 1,100 + 2 = 1,102.00.
  grid->setParent(&form);
  grid->setGeometry(20, 380, 500, 200);
  auto* hidden = new QLineEdit(QStringLiteral("看不見"), &form);
  // Hidden widgets do not print.
  hidden->hide();
  // A group box prints its title and the controls inside it.
  auto* panel = new QGroupBox(QStringLiteral("權限"), &form);
  panel->setGeometry(540, 100, 200, 260);
  auto* inPanel = new QLabel(QStringLiteral("面板內標籤"), panel);
  inPanel->setGeometry(10, 30, 150, 24);
  auto* rights = new QListWidget(panel);
  rights->setGeometry(10, 60, 180, 120);
  for (const char* right : {"登入系統", "加入樓盤"}) {
    auto* item = new QListWidgetItem(QString::fromUtf8(right), rights);
    // One item is checked and one is not; both print.
    item->setCheckState(right == std::string("登入系統") ? Qt::Checked : Qt::Unchecked);
  }
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  auto* photo = new QLabel(&form);
  photo->setPixmap(QPixmap::fromImage(picture));
  photo->setGeometry(560, 600, 40, 30);
  auto* empty = new QLabel(&form);
  // A label with an empty pixmap beside the red one must not stop the page from printing.
  empty->setPixmap(QPixmap());
  empty->setGeometry(620, 600, 40, 30);

  TPrintPreviewForm preview(nullptr);
  preview.lastTextColumn = 2;
  preview.printTitle(QStringLiteral("海景地產代理"), QStringLiteral("員工信息"), "");
  // Places the form 30 across and 120 down on the page.
  preview.printControls(form, 30, 120, false);
  // A to page of 9 is cut to the last page.
  const QString text = pdfText(printToPdf(preview, "1", "9", "form.pdf"));
  for (const char* shown : {"由員工:", "陳大文", "李小明", "第一行", "只列出自己有關的信息", "海景花園第3座", "1,102.00",
                             "權限", "面板內標籤", "登入系統", "加入樓盤"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
  // Grey text, button captions and hidden controls are left out.
  for (const char* left : {"灰色說明", "儲存", "看不見"}) EXPECT_FALSE(text.contains(QString::fromUtf8(left))) << left;
  // The long memo line is wrapped at the memo's width: it prints on more than one line.
  int memoLines = 0;
  // Counts the output lines that hold part of the long text.
  for (const QString& line : text.split(u'\n')) memoLines += line.contains(QStringLiteral("很長的信息"));
  EXPECT_GE(memoLines, 3);
  const QString png = pictureFile("form_page1.png");
  ASSERT_TRUE(pdfPageToPng(path("form.pdf"), 1, png));
  // The picture prints red at its place (600 + 120 units down, 560 + 30 across, at 60 of 96 dpi).
  const QImage page(png);
  // The centre of the picture: x = (560 + 30 + 20) × 60 / 96 = 381.25 and y = (600 + 120 + 15) ×
  // 60 / 96 = 459.375, cut to 381 and 459.
  const QColor centre =
      page.pixelColor(static_cast<int>((590 + 20) * 60 / 96.0), static_cast<int>((720 + 15) * 60 / 96.0));
  // Near-pure red, with room for colour loss in rendering.
  EXPECT_TRUE(centre.red() > 240 && centre.green() < 16 && centre.blue() < 16) << centre.name().toStdString();
}

}  // namespace
