// The property editor: what it shows of a stored property, its save check,
// the permission restrictions, the building picker and the mortgage button.
#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabWidget>

#include "client/print/ui/mortgage_form.h"
#include "client/property/ui/property_form.h"
#include "client/ui/big5_memo.h"
#include "property_form_fixture.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"

namespace propertytest {
namespace {

using PropertyEditor = PropertyFormTest;

// Sends only a key press, with no release, straight to the widget through sendEvent. It is handled
// at once, whichever widget has the focus.
void typeKey(QWidget* widget, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
}

// The two events are seeded newest first and the grid keeps that order. Their stamps and the
// create date are shown in the agency time zone set by the fixture, so the expected dates do not
// hang on the machine's zone.
TEST_F(PropertyEditor, ShowsAStoredPropertyWithItsBuildingEmployeesContactsAndEvents) {
  const oid_t oid = seedProperty("12", {{big5("陳先生"), "2345 6789"}},
                                 {event(1700000000, "睇樓"), event(1690000000, "放盤")});
  auto form = openEditor(oid);
  EXPECT_EQ(form->floor->text(), "12");
  EXPECT_EQ(form->area->text(), "1,200");
  EXPECT_EQ(form->price->text(), "450.50");
  // Both averages use the gross area 1200: the price 450.5 gives 3,754 and the rent 12 gives 10.
  EXPECT_EQ(form->averagePrice->text(), "3,754");
  EXPECT_EQ(form->averageRent->text(), "10");
  EXPECT_EQ(form->building->text(), "沙田花園");
  EXPECT_EQ(form->address->text(), "沙田路一號");
  EXPECT_EQ(form->completeYear->text(), "1990");
  EXPECT_EQ(form->createEmployee->text(), form->updateEmployee->text());
  EXPECT_FALSE(form->createEmployee->text().isEmpty());
  EXPECT_EQ(form->createDate->date(), QDate(2020, 9, 13));
  EXPECT_EQ(column(*form->contactGrid, 1), QStringList{"陳先生"});
  EXPECT_EQ(column(*form->eventGrid, 3), (QStringList{"睇樓", "放盤"}));
  EXPECT_EQ(column(*form->eventGrid, 1), (QStringList{"2023/11/15", "2023/07/22"}));
  // A freshly seeded property is at version 0, and the editor keeps the building the property was
  // stored with.
  EXPECT_EQ(form->version, 0);
  EXPECT_EQ(form->buildingRef.getOid(), building);
}

// The stored 150000 shows as the limit, and the average is worked from the shown 100000: 100000 ×
// 10000 / 1200 = 833,333. Saving then records 100000, not the stored price.
TEST_F(PropertyEditor, AStoredPriceAboveTheLimitShowsAsTheLimitAndSavesAsIt) {
  auto form = openEditor(seedProperty("3", {}, {}, 150000.0f));
  EXPECT_EQ(form->price->text(), "100000");
  EXPECT_EQ(form->averagePrice->text(), "833,333");
  form->saveActionExecute();
  EXPECT_EQ(form->result(), ModalResult::ok);
  Property saved;
  form->fillRecord(saved);
  EXPECT_EQ(saved.price, 100000.0f);
}

TEST_F(PropertyEditor, AnAreaOfZeroShowsAveragesOfZero) {
  const oid_t oid = seedProperty("5");
  // The net area is changed to 0 in the stored copy. The editor is opened empty so grossArea can
  // be turned off before the property is shown, which makes the averages use that 0.
  stored().change<Property>(oid, [](Property& p) { p.realArea = 0; });
  auto form = openEditor();
  form->grossArea = false;
  ASSERT_TRUE(form->showStored(oid).isDone());
  EXPECT_EQ(form->averagePrice->text(), "0");
  EXPECT_EQ(form->averageRent->text(), "0");
  // Enter in the price while the chosen area is 0 leaves the average alone.
  form->price->setText("900");
  form->priceKeyPress();
  EXPECT_EQ(form->averagePrice->text(), "0");
}

// Enter works both averages out again from the gross area 1200: a price of 600 gives 5,000 and a
// rent of 24 gives 20.
TEST_F(PropertyEditor, EnterInThePriceOrRentWorksTheAverageOutAgain) {
  auto form = openEditor(seedProperty("5"));
  form->price->setText("600");
  form->priceKeyPress();
  EXPECT_EQ(form->averagePrice->text(), "5,000");
  form->rent->setText("24");
  form->rentKeyPress();
  EXPECT_EQ(form->averageRent->text(), "20");
}

// Member pointers let one loop type into different boxes and press Enter in different handlers.
// Enter in the price also reads the area, so a decimal area is reported there as the text that is
// no number.
TEST_F(PropertyEditor, EnterInThePriceOrRentSaysWhichTextIsNoNumber) {
  struct Case {
    const char* what;
    Big5LineEdit* TPropertyForm::*box;
    const char* text;
    void (TPropertyForm::*enter)();
    const char* message;
  };
  const Case cases[] = {
      {"price in letters", &TPropertyForm::price, "5OO", &TPropertyForm::priceKeyPress, "'5OO' 不是有效的數字."},
      {"rent in letters", &TPropertyForm::rent, "2O", &TPropertyForm::rentKeyPress, "'2O' 不是有效的數字."},
      {"area with decimals", &TPropertyForm::area, "12.5", &TPropertyForm::priceKeyPress, "'12.5' 不是有效的數字."},
  };
  const oid_t oid = seedProperty("5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = openEditor(oid);
    // The averages shown before are kept so the refusal can be proved to leave them unchanged.
    const QStringList averages{form->averagePrice->text(), form->averageRent->text()};
    (form.get()->*c.box)->setText(QString::fromUtf8(c.text));
    // Counting dialogs before and after proves each refusal shows one message.
    const int shownBefore = static_cast<int>(modal().shown.size());
    (form.get()->*c.enter)();
    ASSERT_EQ(static_cast<int>(modal().shown.size()), shownBefore + 1);
    EXPECT_EQ(modal().shown.back().text.toStdString(), c.message);
    EXPECT_EQ((QStringList{form->averagePrice->text(), form->averageRent->text()}), averages);
  }
}

// Each case opens a fresh editor on the same stored property and changes a single box.
TEST_F(PropertyEditor, TheSaveCheckRefusesWithTheMessageAndKeepsTheWindowOpen) {
  struct Case {
    const char* what;
    Big5LineEdit* TPropertyForm::*box;
    const char* text;
    const char* message;  // nullptr: saved
  };
  const Case cases[] = {
      {"area with a separator", &TPropertyForm::area, "1,200", nullptr},
      {"area with decimals", &TPropertyForm::area, "12.5", "整數數值錯誤."},
      {"area 0", &TPropertyForm::area, "0", "建築尺數錯誤."},
      {"area beyond 16 bits", &TPropertyForm::area, "40000", "建築尺數錯誤."},
      {"net area 0", &TPropertyForm::realArea, "0", "實用尺數錯誤."},
      {"price just above the limit", &TPropertyForm::price, "100000.01", "售價太大錯誤."},
      {"empty price", &TPropertyForm::price, "", nullptr},
      {"rent with decimals", &TPropertyForm::rent, "12.5", nullptr},
      {"roof beyond a 4-byte float", &TPropertyForm::pool, "1e39", "整數數值錯誤."},
      {"terrace in letters", &TPropertyForm::garden, "ABC", "整數數值錯誤."},
  };
  const oid_t oid = seedProperty("8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = openEditor(oid);
    (form.get()->*c.box)->setText(QString::fromUtf8(c.text));
    // The result is reset first, so a refusal can be told from a save by the result staying 0.
    form->setResult(0);
    form->saveActionExecute();
    if (c.message) {
      EXPECT_EQ(modal().texts().value(modal().texts().size() - 1), QString::fromUtf8(c.message));
      EXPECT_EQ(form->result(), 0);
    } else {
      EXPECT_EQ(form->result(), ModalResult::ok);
    }
  }
}

// Building text typed into the box is not enough, because the check looks at buildingRef. Once
// that is set, a cleared detail list is the next refusal and the window stays open.
TEST_F(PropertyEditor, SavingNeedsAPickedBuildingAndAChoiceInEveryList) {
  auto form = openEditor();
  form->building->setText("沙田花園");  // shown only: no building is picked
  form->saveActionExecute();
  EXPECT_EQ(modal().count("請按 [尋找] 鈕選擇樓盤."), 1);

  form->buildingRef = dbReference<Building>(building);
  form->detail->setCurrentIndex(-1);
  form->saveActionExecute();
  EXPECT_EQ(modal().count("請選擇細節."), 1);
  EXPECT_EQ(form->result(), 0);
}

// With the save button hidden, the save action does nothing at all: no message and no result.
TEST_F(PropertyEditor, WithTheSaveButtonHiddenF4DoesNothing) {
  auto form = openEditor(seedProperty("8"));
  form->saveButton->hide();
  form->saveActionExecute();
  EXPECT_EQ(form->result(), 0);
  EXPECT_TRUE(modal().shown.empty());
}

TEST_F(PropertyEditor, ItsMemosAndListsTakeTheFocusToBeTypedIn) {
  auto form = openEditor(seedProperty("9"));
  for (QWidget* box : std::initializer_list<QWidget*>{form->remark, form->liability, form->book, form->contactGrid,
                                                      form->eventGrid}) {
    // Masking with StrongFocus checks that both tab and click focus are on, whatever other bits
    // the policy holds.
    EXPECT_EQ(box->focusPolicy() & Qt::StrongFocus, Qt::StrongFocus) << box->metaObject()->className();
  }
}

// Each page is shown in turn, and events are processed so the grids are laid out before their
// scroll bars are read. Grids off the current page are skipped.
TEST_F(PropertyEditor, EveryListFitsItsPlaceWithoutScrollingSideways) {
  auto form = openEditor();
  form->show();
  for (int page : {TPropertyForm::eventsPage, TPropertyForm::salesPage, TPropertyForm::rentsPage}) {
    form->PageControl1->setCurrentIndex(page);
    QApplication::processEvents();
    for (QTableWidget* grid : {form->contactGrid, form->eventGrid, form->historyGrid, form->rentGrid}) {
      if (!grid->isVisible()) continue;
      // The second header text names the grid in a failure message.
      EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0)
          << "page " << page << ": " << grid->horizontalHeaderItem(1)->text().toStdString();
    }
  }
}

TEST_F(PropertyEditor, TheBoxBeingTypedInIsYellow) {
  auto form = openEditor();
  form->show();
  form->activateWindow();
  form->floor->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(form->floor->hasFocus());
  const QImage box = form->floor->grab().toImage();
  // The colour is read at the centre of the box, away from its frame.
  EXPECT_EQ(box.pixelColor(box.width() / 2, box.height() / 2), QColor(237, 240, 125));  // 8253677, blue first
}

// Each answer returns 2, so the opened dialog closes at once and the loop can go on. The shown
// kind is the dialog's class name.
TEST_F(PropertyEditor, EnterOnAFocusedButtonPressesIt) {
  struct Case {
    QPushButton* TPropertyForm::*button;
    const char* opens;
  };
  const Case cases[] = {
      {&TPropertyForm::insertContact, "TContactForm"},
      {&TPropertyForm::insertEvent, "TEventForm"},
      {&TPropertyForm::mortgageButton, "TMortgageForm"},
  };
  auto form = openEditor();
  form->show();
  for (const Case& c : cases) {
    modal().answer(c.opens, [](const ModalShown&) { return 2; });
    QPushButton* button = form.get()->*c.button;
    button->setFocus();
    typeKey(button, Qt::Key_Return, QString());
    ASSERT_FALSE(modal().shown.empty()) << c.opens;
    EXPECT_EQ(modal().shown.back().kind, c.opens);
    modal().shown.clear();
  }
  // Enter in a box presses nothing.
  form->floor->setFocus();
  typeKey(form->floor, Qt::Key_Return, QString());
  EXPECT_TRUE(modal().shown.empty());
  EXPECT_EQ(form->result(), 0);
}

// An employee with only permLogin gets the listed boxes read-only but can still change the price,
// and does not see the mandate page.
TEST_F(PropertyEditor, PermissionBitsMakeFieldsSilverAndHideTheMandate) {
  addEmployee("CLERK", "PW", permLogin);
  auto clerk = openSession("CLERK", "PW");
  ASSERT_TRUE(clerk);
  auto form = openEditor(seedProperty("8"), clerk.get());
  for (Big5LineEdit* edit : {form->floor, form->unit, form->area, form->realArea, form->garden, form->pool,
                             form->ownerName, form->ownerAddress, form->ownerCompany, form->contact})
    EXPECT_TRUE(edit->isReadOnly()) << edit->text().toStdString();
  EXPECT_FALSE(form->price->isReadOnly());
  EXPECT_FALSE(form->PageControl1->isTabVisible(TPropertyForm::mandatePage));

  // With the owner and mandate bits, the owner boxes open up and the mandate page shows, but the
  // floor stays read-only.
  addEmployee("OWNER", "PW", permLogin | permChangeOwner | permManageMandates);
  auto owner = openSession("OWNER", "PW");
  auto full = openEditor(0, owner.get());
  EXPECT_TRUE(full->floor->isReadOnly());
  EXPECT_FALSE(full->ownerName->isReadOnly());
  EXPECT_TRUE(full->PageControl1->isTabVisible(TPropertyForm::mandatePage));
}

TEST_F(PropertyEditor, TheBuildingPickerFillsTheBuildingAndMovesToTheFloor) {
  auto form = openEditor();
  // The picker is replaced so no dialog opens. It hands back the seeded building and a district
  // text.
  form->pickBuilding = [&](QWidget*) {
    return std::optional<TPropertyForm::BuildingChoice>({building, QStringLiteral("沙田")});
  };
  form->searchActionExecute();
  EXPECT_EQ(form->buildingRef.getOid(), building);
  // The district comes from the choice, while the developer and age come from the stored building.
  // The age is this year less its year of 1990.
  EXPECT_EQ(form->district->text(), "沙田");
  EXPECT_EQ(form->developer->text(), "大地產");
  EXPECT_EQ(form->age->text(), QString::number(QDate::currentDate().year() - 1990));

  // An oid that is not stored gives a message and leaves the building picked before in place.
  form->pickBuilding = [](QWidget*) { return std::optional<TPropertyForm::BuildingChoice>({999999, "X"}); };
  form->searchActionExecute();
  EXPECT_EQ(modal().count("找不到樓盤."), 1);
  EXPECT_EQ(form->buildingRef.getOid(), building);
}

TEST_F(PropertyEditor, TheMortgageButtonTakesAPriceWithDecimals) {
  auto form = openEditor();
  form->price->setText("450.50");
  QString total, amount;
  // The answer reads the calculator's boxes while it is open, then closes it.
  modal().answer("TMortgageForm", [&](const ModalShown& shown) {
    auto& calculator = static_cast<TMortgageForm&>(shown.dialog);
    total = calculator.total->text();
    amount = calculator.amount->text();
    return 2;
  });
  form->mortgageButtonClick();
  // Separators are removed before comparing, so only the digits are checked: 450.50 × 10000, and
  // 70% of that.
  EXPECT_EQ(total.remove(','), "4505000");
  EXPECT_EQ(amount.remove(','), "3153500");

  // A price that does not read gives the integer message, and the calculator does not open.
  form->price->setText("4X");
  form->mortgageButtonClick();
  EXPECT_EQ(modal().count("整數數值錯誤."), 1);
}

// Like typeKey, but with no text, since the Enter key brings none.
void pressEnter(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// Enter in a list moves to the next list. Enter in the price moves to the rent and works the
// average out: 1,200 × 10000 / 1200 gives 10,000. The editor stays open.
TEST_F(PropertyEditor, EnterInAListMovesOnAndInThePriceAlsoWorksTheAverageOut) {
  auto form = openEditor(seedProperty("5"));
  form->show();
  form->category->setFocus();
  pressEnter(form->category);
  EXPECT_EQ(form->focusWidget(), form->type);
  form->price->setFocus();
  form->price->setText("1,200");
  pressEnter(form->price);
  EXPECT_EQ(form->focusWidget(), form->rent);
  EXPECT_EQ(form->averagePrice->text(), "10,000");
  EXPECT_EQ(form->result(), 0);
}

// After each refusal the focus goes back to the refused box, and the next key typed replaces the
// whole refused text instead of adding to it.
TEST_F(PropertyEditor, WhatIsTypedAfterARefusalReplacesTheRefusedText) {
  struct Case {
    const char* what;
    Big5LineEdit* TPropertyForm::*box;
    const char* text;
    void (TPropertyForm::*action)();
  };
  const Case cases[] = {
      {"area 0", &TPropertyForm::area, "0", &TPropertyForm::saveActionExecute},
      {"net area 0", &TPropertyForm::realArea, "0", &TPropertyForm::saveActionExecute},
      {"price above the limit", &TPropertyForm::price, "100001", &TPropertyForm::saveActionExecute},
      {"price for the mortgage in letters", &TPropertyForm::price, "4X", &TPropertyForm::mortgageButtonClick},
  };
  const oid_t oid = seedProperty("8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = openEditor(oid);
    form->show();
    Big5LineEdit* box = form.get()->*c.box;
    box->setText(QString::fromUtf8(c.text));
    // The focus is put elsewhere first, so finding it in the box proves the refusal moved it
    // there.
    form->floor->setFocus();
    (form.get()->*c.action)();
    ASSERT_EQ(form->focusWidget(), box);
    typeKey(box, Qt::Key_9, QStringLiteral("9"));
    EXPECT_EQ(box->text().toStdString(), "9");
  }
}

// When the window shows, an unsaved property with NA in the floor puts the focus in the floor box.
TEST_F(PropertyEditor, AnUnsavedPropertyWithNaInTheFloorOpensThere) {
  auto form = openEditor();
  form->floor->setText("NA");
  form->show();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), form->floor);
}

}  // namespace
}  // namespace propertytest
