// The property editor on each of its tabs and the event dialog, kept as PNGs
// under /tmp/kestrelon-shots (or KESTRELON_SCREENSHOT_DIR) to be looked at.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

#include "client/property/ui/deal_property_view.h"
#include "client/property/ui/event_form.h"
#include "client/tables/screenshot.h"
#include "client/ui/big5_memo.h"
#include "client/ui/two_line_label.h"
#include "property_form_fixture.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"

namespace propertytest {
namespace {

using PropertyScreens = PropertyFormTest;

TEST_F(PropertyScreens, TheEditorOnEachTabAndTheEventDialog) {
  const std::vector<Contact> contacts{{big5("陳先生"), "2345 6789"}, {big5("李小姐"), "9123 4567"}};
  const std::vector<Event> events{event(1700000000, "業主減價至四百五十萬"), event(1690000000, "放盤")};
  const oid_t oid = seedProperty("12", contacts, events);
  auto form = openEditor(oid);
  form->district->setText(QStringLiteral("沙田"));
  form->remark->setPlainText(QStringLiteral("近港鐵站"));
  form->book->setPlainText(QStringLiteral("委託書已簽"));
  form->eventGrid->setCurrentCell(0, 1);
  form->show();
  const char* names[] = {"property-events", "property-sales", "property-rents", "property-mandate"};
  for (int page = 0; page < form->PageControl1->count(); ++page) {
    form->PageControl1->setCurrentIndex(page);
    QApplication::processEvents();
    EXPECT_TRUE(keepScreenshot(*form, names[page])) << names[page];
  }

  // Without the rights to change the flat or its owner: silver boxes, no mandate tab.
  addEmployee("CLERK", "PW", permLogin);
  auto clerk = openSession("CLERK", "PW");
  ASSERT_TRUE(clerk);
  auto restricted = openEditor(oid, clerk.get());
  restricted->show();
  QApplication::processEvents();
  keepScreenshot(*restricted, "property-restricted");

  TEventForm dialog(nullptr);
  dialog.employee->setText(QStringLiteral("陳大文"));
  dialog.description->setPlainText(QStringLiteral("業主減價至四百五十萬"));
  dialog.show();
  QApplication::processEvents();
  keepScreenshot(dialog, "event-form");
}

// The widest values the editor's lists and amount boxes hold show whole: a
// name of three characters in each list, the highest price with decimals.
TEST_F(PropertyScreens, ListsAndAmountBoxesShowTheirWidestValuesWhole) {
  auto form = openEditor();
  form->setLookupItems(*form->category, {QStringLiteral("住宅"), QStringLiteral("寫字樓")});
  form->setLookupItems(*form->type, {QStringLiteral("兩房"), QStringLiteral("開放式")});
  form->setLookupItems(*form->direction, {QStringLiteral("東南"), QStringLiteral("西北偏")});
  form->setLookupItems(*form->detail, {QStringLiteral("海景"), QStringLiteral("開揚景")});
  for (QComboBox* list : {form->category, form->type, form->direction, form->detail}) list->setCurrentIndex(1);
  form->area->setText(QStringLiteral("32,767"));
  form->realArea->setText(QStringLiteral("32,767"));
  form->price->setText(QStringLiteral("100,000.50"));
  form->rent->setText(QStringLiteral("99,999.99"));
  form->averagePrice->setText(QStringLiteral("999,999"));
  form->averageRent->setText(QStringLiteral("99,999"));
  form->garden->setText(QStringLiteral("99,999"));
  form->pool->setText(QStringLiteral("99,999"));
  form->resize(1024, 740);
  form->show();
  QApplication::processEvents();
  keepScreenshot(*form, "property-widest");
  for (QComboBox* list : {form->category, form->type, form->direction, form->detail}) {
    SCOPED_TRACE(list->currentText().toStdString());
    // Room for the text beside the drop-down arrow.
    EXPECT_GE(list->width(), list->fontMetrics().horizontalAdvance(list->currentText()) + 26);
  }
  for (QLineEdit* box : std::initializer_list<QLineEdit*>{form->area, form->realArea, form->price, form->rent,
                                                          form->averagePrice, form->averageRent, form->garden,
                                                          form->pool}) {
    SCOPED_TRACE(box->text().toStdString());
    // A line edit keeps 2 pixels each side inside its frame.
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width() - 4);
  }
}

// At 1024x768 the editor shows whole a four-character type, the longest
// rates and land-search numbers, a land-search date, a contact's name with a
// phone number, two phone numbers in the contact list and the selected
// event's summary: in the editable editor, for an employee without the rights
// to change them (silver boxes), and as the read-only view a deal window
// opens. Each text is measured at the box's own font against the room inside
// its frame.
TEST_F(PropertyScreens, TheLongestNumbersADateAContactAndASummaryShowWholeAt1024) {
  const char* summary = "客人陳生約星期六下午睇樓, 出價4,300萬.";
  const oid_t oid = seedProperty("12", {{big5("陳生"), "9012 3456 / 2345 0000"}}, {event(1700000000, summary)});
  stored().change<Property>(oid, [](Property& p) {
    p.tax_id = "1234-56-78901-234";
    p.check_id = "22010100123456";
    p.checkDate = big5("2026年11月30日");
    p.contact = big5("黃太 9012 3456");
  });
  seedLookup<Type>("私人屋苑");
  addEmployee("CLERK", "PW", permLogin);
  auto clerk = openSession("CLERK", "PW");
  ASSERT_TRUE(clerk);
  auto expectWhole = [&](TPropertyForm& form, const char* name) {
    SCOPED_TRACE(name);
    form.setLookupItems(*form.type, {QStringLiteral("兩房"), QStringLiteral("私人屋苑")});
    form.type->setCurrentIndex(1);
    form.eventGrid->setCurrentCell(0, 1);
    form.resize(1024, 740);
    form.show();
    QApplication::processEvents();
    keepScreenshot(form, name);
    const QSize least = form.minimumSizeHint().expandedTo(form.minimumSize());
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 740);  // the screen less a title bar
    EXPECT_LE(form.width(), 1024);
    EXPECT_GE(form.type->width(), form.type->fontMetrics().horizontalAdvance(form.type->currentText()) + 26);
    const std::initializer_list<QLineEdit*> boxes{form.tax_id, form.check_id, form.checkDate, form.contact};
    for (QLineEdit* box : boxes) {
      SCOPED_TRACE(box->text().toStdString());
      EXPECT_FALSE(box->text().isEmpty());
      // A line edit keeps 2 pixels each side inside its frame.
      EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width() - 4);
    }
    // The phone column at its 200 pixels at least, the numbers inside a
    // cell's margins, and the list not scrolling sideways.
    const QTableWidget& contacts = *form.contactGrid;
    const int cellMargin = contacts.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &contacts) + 1;
    EXPECT_GE(contacts.columnWidth(2), 200);
    EXPECT_LE(contacts.fontMetrics().horizontalAdvance(cell(contacts, 0, 2)), contacts.columnWidth(2) - 2 * cellMargin);
    EXPECT_EQ(contacts.horizontalScrollBar()->maximum(), 0);
    // The summary whole on the lines the label has room for.
    ASSERT_EQ(form.description->text(), QString::fromUtf8(summary));
    const QRect room = form.description->contentsRect();
    const QStringList lines =
        TwoLineLabel::shownLines(form.description->text(), form.description->font(), room.width());
    EXPECT_EQ(lines.join(QString()), form.description->text());
    EXPECT_LE(static_cast<int>(lines.size()) * form.description->fontMetrics().lineSpacing(), room.height());
  };
  auto editable = openEditor(oid);
  ASSERT_EQ(editable->tax_id->text(), QStringLiteral("1234-56-78901-234"));
  expectWhole(*editable, "property-whole-texts");
  // Opened from the main window, with 上個 and 下個 shown.
  editable->previousButton->show();
  editable->nextButton->show();
  expectWhole(*editable, "property-whole-texts-walking");
  auto silver = openEditor(oid, clerk.get());
  expectWhole(*silver, "property-whole-texts-restricted");
  modal().answer("TPropertyForm", [&](const ModalShown& d) {
    expectWhole(static_cast<TPropertyForm&>(d.dialog), "property-whole-texts-deal-view");
    return ModalResult::cancel;
  });
  QWidget owner;
  showDealProperty(owner, session(), oid, QStringLiteral("沙田"), QStringLiteral("沙田花園"));
  EXPECT_TRUE(modal().allAnswered());
}

// A summary too long for the label's two lines ends the second with "…",
// so the agent sees there is more; a short one shows on one line as it is.
TEST_F(PropertyScreens, ASummaryLongerThanTwoLinesEndsWithAnEllipsis) {
  auto form = openEditor();
  form->resize(1024, 740);
  form->show();
  QApplication::processEvents();
  const QLabel& label = *form->description;
  const int width = label.contentsRect().width();
  const QString line = QStringLiteral("客人陳生約星期六下午睇樓, 出價4,300萬.");
  const QStringList shortLines = TwoLineLabel::shownLines(line, label.font(), width);
  EXPECT_EQ(shortLines, QStringList{line});
  const QStringList longLines = TwoLineLabel::shownLines(line.repeated(6), label.font(), width);
  ASSERT_EQ(longLines.size(), 2);
  EXPECT_TRUE(longLines[1].endsWith(QChar(0x2026))) << longLines[1].toStdString();
  for (const QString& shown : longLines) EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), width);
}

}  // namespace
}  // namespace propertytest
