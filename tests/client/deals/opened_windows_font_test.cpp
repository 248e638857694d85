// Every window draws in its own font whoever opens it: each window the
// property editor opens is opened again from its other opener (or on its
// own, where the editor is its only opener), and each of its controls shows
// the same font both times, with no style of the opener reaching it.
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/new_deal_dialogs.h"
#include "client/print/ui/mortgage_form.h"
#include "client/print/ui/print_preview_form.h"
#include "client/property/ui/deal_property_view.h"
#include "client/property/ui/event_form.h"
#include "client/tables/ui/contact_form.h"
#include "client/ui/big5_memo.h"
#include "shared/ui/big5_line_edit.h"
#include "deals_fixture.h"
#include "shared/ui/modal_results.h"

namespace dealtest {
namespace {

bool styledBySheet(const QWidget& widget) {
  return qstrcmp(widget.style()->metaObject()->className(), "QStyleSheetStyle") == 0;
}

// One line per text-showing control of the window (nested windows left
// out): its class, its font's family and pixel size, and whether a style
// sheet styles it.
std::string fontsOf(QWidget& window) {
  window.ensurePolished();
  QStringList fonts;
  auto describe = [](const QWidget& w) {
    const QFontInfo font(w.font());
    return QStringLiteral("%1 %2 %3px%4")
        .arg(QLatin1String(w.metaObject()->className()), font.family())
        .arg(font.pixelSize())
        .arg(styledBySheet(w) ? QStringLiteral(" styled") : QString());
  };
  fonts << describe(window);
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (w->window() != &window) continue;
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTableWidget*>(w))
      fonts << describe(*w);
  }
  return fonts.join(u'\n').toStdString();
}

// The fonts of a window shown on its own, as no opener styles it.
template <class Window>
std::string fontsShownAlone() {
  Window window(nullptr);
  window.show();
  QApplication::processEvents();
  return fontsOf(window);
}

class OpenedWindowsFont : public DealsTest {
 protected:
  void SetUp() override {
    DealsTest::SetUp();
    property = seedProperty("12");
    addSale(property, 1, 450, "BUYER", {{"MR LEE", "2345 6789"}}, {event(1700000000, "睇樓")});
  }
  // Answers the next window of this kind with its fonts taken, then closes it.
  void takeFonts(const char* kind, std::string& fonts) {
    modal().answer(kind, [&fonts](const ModalShown& d) {
      fonts = fontsOf(d.dialog);
      return ModalResult::cancel;
    });
  }
  // The sale-deal window of the seeded deal, opened from the sale-deal list,
  // with `inside` run while it shows.
  void fromSaleList(const std::function<void(THistoryForm&)>& inside) {
    THistoryListForm list(session(), nullptr);
    list.dealViewers = propertyEditorViewers();
    offerLookups(list, session());
    list.queryDeals();
    list.grid->selectRow(0);
    modal().answer("THistoryForm", [&](const ModalShown& d) {
      inside(static_cast<THistoryForm&>(d.dialog));
      return ModalResult::cancel;
    });
    trigger(list.viewAction);
  }
  // The same window opened from the editor's 成交 tab.
  void fromEditorSales(TPropertyForm& editor, const std::function<void(THistoryForm&)>& inside) {
    editor.PageControl1->setCurrentIndex(TPropertyForm::salesPage);
    editor.historyGrid->selectRow(0);
    modal().answer("THistoryForm", [&](const ModalShown& d) {
      inside(static_cast<THistoryForm&>(d.dialog));
      return ModalResult::cancel;
    });
    click(editor.viewHistory);
  }

  oid_t property = 0;
};

TEST_F(OpenedWindowsFont, TheSaleDealWindowAndItsContactAndEventDialogs) {
  auto editor = openEditor(property);
  editor->show();
  std::string fromEditor, fromList, contactFromEditor, contactFromDeal, eventFromEditor, eventFromDeal,
      eventFromEditorsDeal;
  fromEditorSales(*editor, [&](THistoryForm& w) {
    fromEditor = fontsOf(w);
    w.eventGrid->selectRow(0);
    takeFonts("TEventForm", eventFromEditorsDeal);
    w.eventGridDblClick();
  });
  fromSaleList([&](THistoryForm& w) {
    fromList = fontsOf(w);
    takeFonts("TContactForm", contactFromDeal);
    w.insertContactClick();
    w.eventGrid->selectRow(0);
    takeFonts("TEventForm", eventFromDeal);
    w.eventGridDblClick();
  });
  takeFonts("TContactForm", contactFromEditor);
  editor->insertContactClick();
  takeFonts("TEventForm", eventFromEditor);
  editor->insertEventClick();
  EXPECT_TRUE(modal().allAnswered());

  ASSERT_FALSE(fromList.empty());
  EXPECT_EQ(fromEditor, fromList);
  ASSERT_FALSE(contactFromDeal.empty());
  EXPECT_EQ(contactFromEditor, contactFromDeal);
  ASSERT_FALSE(eventFromDeal.empty());
  EXPECT_EQ(eventFromEditor, eventFromDeal);
  EXPECT_EQ(eventFromEditorsDeal, eventFromDeal);
}

// The new-deal dialogs and the mortgage calculator have the editor as their
// only opener: opened from it they look as they do on their own.
TEST_F(OpenedWindowsFont, TheNewDealDialogsAndTheMortgageCalculatorWithItsPreview) {
  auto editor = openEditor(property);
  editor->show();
  std::string saleDeal, rentDeal, calculator, preview;
  takeFonts("TDealForm", saleDeal);
  click(editor->addHistoryButton);
  takeFonts("TRentDealForm", rentDeal);
  click(editor->addRentButton);
  modal().answer("TMortgageForm", [&](const ModalShown& d) {
    calculator = fontsOf(d.dialog);
    takeFonts("TPrintPreviewForm", preview);
    static_cast<TMortgageForm&>(d.dialog).printActionExecute();
    return ModalResult::cancel;
  });
  click(editor->mortgageButton);
  EXPECT_TRUE(modal().allAnswered());

  EXPECT_EQ(saleDeal, fontsShownAlone<TDealForm>());
  EXPECT_EQ(rentDeal, fontsShownAlone<TRentDealForm>());
  EXPECT_EQ(calculator, fontsShownAlone<TMortgageForm>());
  TMortgageForm alone(nullptr);
  alone.show();
  std::string previewAlone;
  takeFonts("TPrintPreviewForm", previewAlone);
  alone.printActionExecute();
  ASSERT_FALSE(previewAlone.empty());
  EXPECT_EQ(preview, previewAlone);
}

// The editor's own boxes keep their focus colour; nothing of it reaches the
// windows it opens, the contact dialog's name box included.
TEST_F(OpenedWindowsFont, TheEditorsFocusColourStaysInTheEditor) {
  auto editor = openEditor(property);
  editor->show();
  EXPECT_TRUE(styledBySheet(*editor->floor));
  EXPECT_TRUE(styledBySheet(*editor->remark));
  // Its own texts keep the client's font.
  for (const QLabel* label : editor->findChildren<QLabel*>()) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 16);
  }
  EXPECT_EQ(QFontInfo(editor->floor->font()).pixelSize(), 16);
  bool nameStyled = true;
  modal().answer("TContactForm", [&](const ModalShown& d) {
    nameStyled = styledBySheet(*static_cast<TContactForm&>(d.dialog).name);
    return ModalResult::cancel;
  });
  editor->insertContactClick();
  EXPECT_FALSE(nameStyled);
}

}  // namespace
}  // namespace dealtest
