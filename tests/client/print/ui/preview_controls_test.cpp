// The preview's own controls: paging, page jumps, papers, zoom, what shows
// when, and closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "client/print/paper.h"
#include "client/print/ui/page_view.h"
#include "client/print/ui/print_preview_form.h"
#include "client/print/ui/preview_fixture.h"
#include "client/print/zoom.h"

namespace {

// Each test starts with a 100-row grid laid out landscape in a shown preview, on page 1.
class PreviewControls : public PreviewTest {
 protected:
  void SetUp() override {
    grid = listTable(100);
    preview.setOrientation(QPageLayout::Landscape);
    preview.printGrid(50, 56, *grid, 2);
    preview.show();
  }

  // Calls the change handler itself after setting the index, so the test does not rely on the
  // combo box's signal.
  void choosePaper(int index) {
    preview.pageSize->setCurrentIndex(index);
    preview.pageSizeChange();
  }

  // In the order first, previous, next, last.
  std::vector<bool> pagingEnabled() const {
    return {preview.uFirst->isEnabled(), preview.uPrevious->isEnabled(), preview.uNext->isEnabled(),
            preview.uLast->isEnabled()};
  }

  // The grid is declared first, so it is destroyed after the preview that was laid out from it.
  std::unique_ptr<QTableWidget> grid;
  TPrintPreviewForm preview{nullptr};
};

TEST_F(PreviewControls, ShowingCountsThePagesAndPagingMovesAndGuardsTheButtons) {
  const int pages = preview.pageCount();
  // At least four pages, so there is a middle page with all four buttons on, and previous from the
  // last page does not land on the first.
  ASSERT_GE(pages, 4);
  EXPECT_EQ(preview.pageCountPanel->text(), QStringLiteral("總 %1 頁").arg(pages));
  // The to box starts at the page count, so the default range is the whole document.
  EXPECT_EQ(preview.toPage->text(), QString::number(pages));
  EXPECT_EQ(preview.currentPagePanel->text(), QStringLiteral("第 1 頁"));
  // On page 1, first and previous are off.
  EXPECT_EQ(pagingEnabled(), (std::vector<bool>{false, false, true, true}));
  preview.uNext->click();
  EXPECT_EQ(preview.currentPage(), 2);
  EXPECT_EQ(pagingEnabled(), (std::vector<bool>{true, true, true, true}));
  preview.uLast->click();
  EXPECT_EQ(preview.currentPagePanel->text(), QStringLiteral("第 %1 頁").arg(pages));
  EXPECT_EQ(pagingEnabled(), (std::vector<bool>{true, true, false, false}));
  preview.uPrevious->click();
  EXPECT_EQ(preview.currentPage(), pages - 1);
  preview.uFirst->click();
  EXPECT_EQ(preview.currentPage(), 1);
}

TEST_F(PreviewControls, EnterInTheFromBoxJumpsToAPageWithinTheDocument) {
  ScopedModalAnswerer answerer(answers({}));
  // A refused number leaves the page where it was (3). Text that is not a number is ignored, with
  // no message and no move.
  const struct {
    const char* typed;
    const char* message;
    int page;
  } cases[] = {{"3", nullptr, 3},
               {"0", "頁數不能少過零.", 3},
               {"-2", "頁數不能少過零.", 3},
               {"999", "頁數不能太過總頁數.", 3},
               {"abc", nullptr, 3},
               {"1", nullptr, 1}};
  for (const auto& c : cases) {
    shownTexts.clear();
    preview.fromPage->setText(c.typed);
    preview.fromPageKeyPress();
    // A null message means no box may show.
    EXPECT_EQ(shownTexts, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.typed;
    EXPECT_EQ(preview.currentPage(), c.page) << c.typed;
    // A refused number is selected, so the next one typed replaces it.
    if (c.message) {
      EXPECT_EQ(preview.fromPage->selectedText(), preview.fromPage->text()) << c.typed;
    }
  }
  // The last case went back to page 1, so first and previous are off again.
  EXPECT_EQ(pagingEnabled(), (std::vector<bool>{false, false, true, true}));
}

// Typed as a user does: the key goes to the box, and what the box leaves
// goes on to the window, which must not press a button with it.
TEST_F(PreviewControls, EnterInABoxPressesNoButtonOfTheWindow) {
  ScopedModalAnswerer answerer(answers({}));
  // Ctrl+A selects the page number already in the box, so the 3 typed next replaces it.
  QTest::keyClick(preview.fromPage, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(preview.fromPage, "3");
  QTest::keyClick(preview.fromPage, Qt::Key_Return);
  EXPECT_EQ(preview.currentPage(), 3);
  EXPECT_EQ(preview.currentPagePanel->text(), QStringLiteral("第 3 頁"));
  // A custom paper makes the height and width boxes editable, so Enter in them reaches their
  // handlers.
  choosePaper(customPaperIndex);
  const qreal zoom = preview.GmPreview1->zoom();
  // Checks page, zoom and visibility, the things the next, zoom-in and close buttons pressed in
  // the next test would change.
  for (QLineEdit* box : {preview.fromPage, preview.toPage, preview.pageHeight, preview.pageWidth}) {
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(preview.currentPage(), 3) << box->text().toStdString();
    EXPECT_EQ(preview.GmPreview1->zoom(), zoom) << box->text().toStdString();
    EXPECT_TRUE(preview.isVisible()) << box->text().toStdString();
  }
  // The texts in all the boxes are valid, so no message shows either.
  EXPECT_EQ(shownTexts, QStringList());
}

TEST_F(PreviewControls, EnterOnAFocusedButtonPressesIt) {
  const int zoom = preview.GmPreview1->zoom();
  preview.zoomIn->setFocus();
  QTest::keyClick(preview.zoomIn, Qt::Key_Return);
  EXPECT_GT(preview.GmPreview1->zoom(), zoom);
  preview.uNext->setFocus();
  QTest::keyClick(preview.uNext, Qt::Key_Return);
  EXPECT_EQ(preview.currentPage(), 2);
  preview.Button1->setFocus();
  QTest::keyClick(preview.Button1, Qt::Key_Return);
  // The close button ends with result 2 and hides the window.
  EXPECT_EQ(preview.result(), 2);
  EXPECT_FALSE(preview.isVisible());
}

TEST_F(PreviewControls, AnotherPaperLaysTheReportOutAgain) {
  const int a4Pages = preview.pageCount();
  // A listed paper's size boxes are read-only.
  EXPECT_TRUE(preview.pageHeight->isReadOnly());
  choosePaper(0);  // A3
  // The fixture set landscape, yet the boxes show the sheet's long side as the height.
  EXPECT_EQ(preview.pageHeight->text(), "420");
  EXPECT_EQ(preview.pageWidth->text(), "297");
  // A3 holds more per page than A4, so there are fewer pages.
  EXPECT_LT(preview.pageCount(), a4Pages);
  EXPECT_EQ(preview.pageCountPanel->text(), QStringLiteral("總 %1 頁").arg(preview.pageCount()));
  choosePaper(6);  // Letter
  // Letter is 8.5 by 11 inches: 11 × 25.4 = 279.4 mm and 8.5 × 25.4 = 215.9 mm.
  EXPECT_EQ(preview.pageHeight->text(), "279.4");
  EXPECT_EQ(preview.pageWidth->text(), "215.9");
  EXPECT_TRUE(preview.pageHeight->isReadOnly());
  // The boxes keep the window's font through their colour changes.
  choosePaper(customPaperIndex);
  for (const QLineEdit* box : {preview.pageHeight, preview.pageWidth})
    EXPECT_EQ(box->font().pixelSize(), preview.font().pixelSize());
}

TEST_F(PreviewControls, ACustomSizeMustBePositiveOrTheOldSizeStays) {
  ScopedModalAnswerer answerer(answers({}));
  choosePaper(customPaperIndex);
  EXPECT_FALSE(preview.pageHeight->isReadOnly());
  // paper() holds the width first, unlike the boxes, which put the height first.
  EXPECT_EQ(preview.paper().millimetres, QSizeF(210, 297));
  preview.pageHeight->setFocus();  // Enter comes from the box being typed in
  // Zero, negative, not a number and too large are each refused with one message.
  for (const char* bad : {"0", "-10", "abc", "1e9"}) {
    shownTexts.clear();
    preview.pageHeight->setText(bad);
    preview.pageHeightKeyPress();
    EXPECT_EQ(shownTexts, QStringList{QStringLiteral("紙張大小錯誤.")}) << bad;
    EXPECT_EQ(preview.paper().millimetres, QSizeF(210, 297)) << bad;
    // The refused text is selected, so the next typing replaces it.
    EXPECT_EQ(preview.pageHeight->selectedText(), bad);
  }
  const int a4Pages = preview.pageCount();
  preview.pageHeight->setText("100");
  preview.pageWidth->setText("150");
  // One Enter in the height box takes both boxes, though the width box got no Enter of its own.
  preview.pageHeightKeyPress();
  // Width 150 by height 100 is smaller than A4, so there are more pages.
  EXPECT_EQ(preview.paper().millimetres, QSizeF(150, 100));
  EXPECT_GT(preview.pageCount(), a4Pages);
}

TEST_F(PreviewControls, ZoomStaysWithinBounds) {
  EXPECT_EQ(preview.GmPreview1->zoom(), initialZoom);
  // After 50 clicks the zoom rests at zoomStep, not at zero or below.
  for (int i = 0; i < 50; ++i) preview.zoomOut->click();
  EXPECT_EQ(preview.GmPreview1->zoom(), zoomStep);
  for (int i = 0; i < 100; ++i) preview.zoomIn->click();
  EXPECT_EQ(preview.GmPreview1->zoom(), largestZoom);
}

TEST_F(PreviewControls, ExportShowsOnlyForAPrintedGridAndEscCloses) {
  EXPECT_TRUE(preview.exportButton->isVisible());
  EXPECT_FALSE(preview.printFooter->isVisible());
  // A form with only a label is printed through printControls, not as a grid, so there is nothing
  // to export.
  QWidget form;
  auto* label = new QLabel(QStringLiteral("只有文字"), &form);
  label->setGeometry(10, 10, 100, 20);
  // Declared after form, so it is destroyed first.
  TPrintPreviewForm controls(nullptr);
  controls.printControls(form, 30, 120, false);
  controls.show();
  EXPECT_FALSE(controls.exportButton->isVisible());
  ScopedModalAnswerer answerer(answers({}));
  // Calling the handler directly, past the hidden button, still refuses with a message.
  controls.exportButtonClick();
  EXPECT_EQ(shownTexts, QStringList{QStringLiteral("無法使用這功能.")});
  // The no action closes with result 2, the same as the close button.
  controls.NoAction->trigger();
  EXPECT_EQ(controls.result(), 2);
}

TEST_F(PreviewControls, LooksRightOnScreen) {
  preview.setWindowState(Qt::WindowNoState);
  // A fixed size, so pictures from different runs can be compared.
  preview.resize(1024, 768);
  ASSERT_TRUE(preview.grab().save(pictureFile("preview.png")));
}

}  // namespace
