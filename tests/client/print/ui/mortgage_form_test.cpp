// The mortgage calculator as the property editor opens it: the table, the
// Enter handlers, refusals that keep the edits and the table, and printing.
#include "client/print/ui/mortgage_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "client/print/read_back.h"
#include "client/print/ui/print_preview_form.h"
#include "client/print/ui/preview_fixture.h"

namespace {

// Each test starts from the same form object, filled and worked out once in SetUp. The test that
// re-runs SetUp for each case reuses this object rather than building a new one, so only the total
// and amount are put back each time.
class MortgageForm : public PreviewTest {
 protected:
  // As the property editor opens it for a price of 100 (ten thousands).
  void SetUp() override {
    form.total->setText("1000000");
    form.amount->setText("700000");
    // The table is laid out by this call. The rows read later show that the from and to boxes
    // start at 4 and 8.
    form.queryActionExecute();
  }

  // Reads every cell of a row. QTableWidget::item returns null for a cell never set, so this is
  // only for rows the form has filled.
  QStringList row(int r) const {
    QStringList texts;
    for (int c = 0; c < form.grid->columnCount(); ++c) texts.append(form.grid->item(r, c)->text());
    return texts;
  }

  // The boxes come in the order total, rate, amount, from, to. Comparing the list before and after
  // a handler catches any box the handler rewrote.
  QStringList edits() const {
    return {form.total->text(), form.rate->text(), form.amount->text(), form.from->text(), form.to->text()};
  }

  TMortgageForm form{nullptr};
};

TEST_F(MortgageForm, SevenHundredThousandAtFourToEightPerCent) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("按揭計算機"));
  QStringList headers;
  for (int c = 0; c < form.grid->columnCount(); ++c)
    headers.append(form.grid->horizontalHeaderItem(c)->text());
  EXPECT_EQ(headers, (QStringList{"利率", "5年", "10年", "15年", "20年", "25年", "30年"}));
  // Rates step by 0.125 from 4 to 8, so there are (8 - 4) / 0.125 + 1 = 33 rows.
  ASSERT_EQ(form.grid->rowCount(), 33);
  // The figures fit a monthly repayment at a twelfth of the yearly rate: for 5 years at 4 per
  // cent, 700000 × 0.04/12 / (1 - (1 + 0.04/12)^-60) ≈ 12891.57.
  EXPECT_EQ(row(0), (QStringList{"4.000", "12891.57", "7087.16", "5177.82", "4241.86", "3694.86", "3341.91"}));
  EXPECT_EQ(row(1)[0], "4.125");
  EXPECT_EQ(row(32)[0], "8.000");
  // The same formula at 8 per cent over 360 months gives 5136.35.
  EXPECT_EQ(row(32)[6], "5136.35");
  EXPECT_EQ(form.queryAction->shortcut(), QKeySequence(Qt::Key_F2));
  EXPECT_EQ(form.printAction->shortcut(), QKeySequence(Qt::Key_F11));
}

TEST_F(MortgageForm, EnterInAmountSetsTheTotalAndEnterElsewhereTheAmount) {
  form.from->setText("1");
  form.to->setText("1.5");
  form.amount->setText("5");
  // Enter in the amount divides it by the rate: 5 / 70% ≈ 7.14, shown as 7. It also lays the table
  // out again for 1 to 1.5, which at 0.125 steps is 5 rows.
  form.amountKeyPress();
  EXPECT_EQ(form.total->text(), "7");
  EXPECT_EQ(form.grid->rowCount(), 5);
  EXPECT_EQ(row(4)[0], "1.500");
  // This handler works the other way: 7 × 70% = 4.9, shown as 4, so the result is cut to a whole
  // number rather than rounded.
  form.totalKeyPress();  // Enter in "to"
  EXPECT_EQ(form.amount->text(), "4");
  // The rate box was never typed in, so 70 is the form's own starting rate.
  EXPECT_EQ(form.rate->text(), "70");
}

TEST_F(MortgageForm, RefusedInputsSayWhyAndKeepTheEditsAndTheTable) {
  // The handler is a pointer to member, so each bad text can be tried with the query and with
  // either Enter handler.
  struct Case {
    const char* box;  // which edit gets the text
    const char* text;
    void (TMortgageForm::*handler)();
    const char* message;
  };
  // A from rate of zero or below is a rate error. Amount and total take whole numbers only, so a
  // fraction, commas or eleven digits are refused. Inf and an empty rate are not numbers. A to of
  // 1e9 parses, but the range is then too large.
  const Case cases[] = {
      {"from", "0", &TMortgageForm::queryActionExecute, "0利率錯誤."},
      {"from", "-1", &TMortgageForm::totalKeyPress, "-1利率錯誤."},
      {"from", "abc", &TMortgageForm::queryActionExecute, "'abc' 不是有效的數字."},
      {"to", "inf", &TMortgageForm::queryActionExecute, "'inf' 不是有效的數字."},
      {"to", "1e9", &TMortgageForm::queryActionExecute, "利率範圍太大."},
      {"amount", "7e5x", &TMortgageForm::queryActionExecute, "'7e5x' 不是有效的數字."},
      {"amount", "700000.5", &TMortgageForm::amountKeyPress, "'700000.5' 不是有效的數字."},
      {"total", "1,000,000", &TMortgageForm::totalKeyPress, "'1,000,000' 不是有效的數字."},
      {"total", "99999999999", &TMortgageForm::totalKeyPress, "'99999999999' 不是有效的數字."},
      {"rate", "0", &TMortgageForm::amountKeyPress, "借貸率不能是零."},
      {"rate", "", &TMortgageForm::totalKeyPress, "'' 不是有效的數字."},
  };
  for (const Case& c : cases) {
    // Resets the total and amount and lays the 33-row table out again, so each case starts from
    // the same state.
    SetUp();
    // Any name other than the first four falls through to the rate box.
    QLineEdit* box = c.box == std::string("from") ? form.from
                     : c.box == std::string("to") ? form.to
                     : c.box == std::string("amount") ? form.amount
                     : c.box == std::string("total") ? form.total : form.rate;
    const QString before = box->text();
    box->setText(QString::fromUtf8(c.text));
    // Taken after the bad text is in, so the check below demands that the refusal leave even the
    // bad text as typed.
    const QStringList typed = edits();
    shownTexts.clear();
    // Replies 1 to each message box and records its text in shownTexts.
    ScopedModalAnswerer answerer(answers({}));
    (form.*c.handler)();
    EXPECT_EQ(shownTexts, QStringList{QString::fromUtf8(c.message)}) << c.box << " " << c.text;
    EXPECT_EQ(edits(), typed) << c.box << " " << c.text;
    // A refusal must keep the old table rather than clear it or half-fill it.
    EXPECT_EQ(form.grid->rowCount(), 33) << c.box << " " << c.text;
    // SetUp puts back only the total and amount, so a bad from, to or rate left in place would
    // make the next case's own SetUp refuse.
    box->setText(before);
  }
}

TEST_F(MortgageForm, EnterInABoxWorksTheTableOutOnceAndRefusesOnce) {
  // Shown and not maximized, so focus and key delivery work as they do on screen.
  form.setWindowState(Qt::WindowNoState);
  form.show();
  // With from at 0 every handler refuses, so each Enter must show exactly one message. Two
  // messages would mean the key was also handled a second time, such as by the window.
  form.from->setText("0");
  for (QLineEdit* box : {form.total, form.rate, form.amount, form.from, form.to}) {
    shownTexts.clear();
    ScopedModalAnswerer answerer(answers({}));
    box->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the event at once, so the box shows while this loop's answerer is still
    // in scope.
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(shownTexts, QStringList{QStringLiteral("0利率錯誤.")}) << box->text().toStdString();
  }
}

TEST_F(MortgageForm, EnterOnAFocusedButtonPressesIt) {
  form.setWindowState(Qt::WindowNoState);
  form.show();
  form.closeButton->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(form.closeButton, &enter);
  EXPECT_EQ(form.result(), 2);
}

TEST_F(MortgageForm, PrintsTheHeadingTheAmountsAndTheTable) {
  form.setPrintHeading(QStringLiteral("海景地產代理"));
  std::vector<Page> pages;
  // Starts at Landscape so that the Portrait check fails if the preview never opens.
  QPageLayout::Orientation orientation = QPageLayout::Landscape;
  const QString pdf = path("mortgage.pdf");
  ScopedModalAnswerer answerer([&](const ModalShown& shown) {
    // The save dialog that the print button opens gets the PDF path.
    if (auto* dialog = qobject_cast<QFileDialog*>(&shown.dialog)) {
      dialog->selectFile(pdf);
      return int(QDialog::Accepted);
    }
    // Any other box is taken to be the preview; the reference cast throws if it is not.
    auto& preview = dynamic_cast<TPrintPreviewForm&>(shown.dialog);
    pages = preview.pages();
    orientation = preview.paper().orientation;
    // The file exists after the first print, so the second trigger only records the layout and
    // closes.
    if (!QFile::exists(pdf)) {
      preview.grab().save(pictureFile("mortgage_preview.png"));
      preview.printer->setCurrentText(TPrintPreviewForm::pdfPrinterName());
      preview.printButton->click();
    }
    return 2;
  });
  form.printAction->trigger();
  EXPECT_EQ(orientation, QPageLayout::Portrait);  // 7 columns of 100
  ASSERT_EQ(pages.size(), 1u);
  QStringList texts;
  for (const TextOp* text : textsOf(pages[0])) texts.append(text->text);
  EXPECT_EQ(texts.mid(0, 3), (QStringList{"海景地產代理", "按揭計算機", "樓價: 1,000,000   貸款: 700,000"}));
  // The amounts line is the third text, placed at (50, 120) in page units.
  EXPECT_EQ(textsOf(pages[0])[2]->box.topLeft(), QPointF(50, 120));
  EXPECT_EQ(texts[3], QStringLiteral("利率"));
  const QString printed = pdfText(pdf);
  for (const char* shown : {"按揭計算機", "樓價: 1,000,000", "貸款: 700,000", "20年", "4241.86", "5136.35"})
    EXPECT_TRUE(printed.contains(QString::fromUtf8(shown))) << shown << "\n" << printed.toStdString();
  ASSERT_TRUE(pdfPageToPng(pdf, 1, pictureFile("mortgage_page1.png")));

  // Widening the first column by 2 takes 7 × 100 = 700 to 702, which the print tests show is the
  // first width laid out landscape.
  form.grid->setColumnWidth(0, 102);
  form.printAction->trigger();
  EXPECT_EQ(orientation, QPageLayout::Landscape);
}

TEST_F(MortgageForm, LooksRightOnScreenAndEscCloses) {
  form.setWindowState(Qt::WindowNoState);
  form.resize(800, 600);
  form.show();
  // A row is selected so the picture shows how a highlighted row looks.
  form.grid->selectRow(2);
  ASSERT_TRUE(form.grab().save(pictureFile("mortgage.png")));
  form.closeAction->trigger();
  EXPECT_EQ(form.result(), 2);
}

}  // namespace
