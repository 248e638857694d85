// The property editor's deal tabs against the real server: lazy lists,
// conversions with their remarks, further deals, view and save, delete.
#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "client/deals/ui/history_form.h"
#include "client/deals/ui/new_deal_dialogs.h"
#include "client/deals/ui/rent_form.h"
#include "client/ui/big5_memo.h"
#include "deals_fixture.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/modal_results.h"

namespace dealtest {
namespace {

using PropertyDealsTest = DealsTest;

// Answers the next new-deal dialog with these texts and OK.
template <class Dialog>
void answerNewDeal(clienttest::ModalScript& modal, const char* kind, QString buyer, QString amount) {
  // The handler runs later, when a dialog of class `kind` is shown, so the buyer and amount are
  // captured by value and outlive this call. The cast assumes `kind` names the same class as
  // `Dialog`. The agent is always filled with "AGENCY", and the handler returns the result of
  // pressing the save button.
  modal.answer(kind, [buyer, amount](const ModalShown& d) {
    auto& form = static_cast<Dialog&>(d.dialog);
    form.buy->setText(buyer);
    form.agent->setText("AGENCY");
    form.price->setText(amount);
    return pressButton(d, QStringLiteral("儲存 F4"));
  });
}

// A sale already exists, yet the grid stays empty until the sales tab is chosen. This shows that
// opening the editor does not fetch the list; the first choice of the tab does.
TEST_F(PropertyDealsTest, ListsLoadOnceWhenTheirTabIsFirstChosen) {
  const oid_t withSales = seedProperty("12");
  addSale(withSales, 1, 450);
  auto form = openEditor(withSales);
  EXPECT_EQ(form->historyGrid->rowCount(), 0);
  form->PageControl1->setCurrentIndex(TPropertyForm::salesPage);
  ASSERT_EQ(form->historyGrid->rowCount(), 1);
  // Column 2 holds the seller and column 4 the amount. "SELLER" is the seller that addSale gives
  // when none is passed.
  EXPECT_EQ(cell(*form->historyGrid, 0, 2), QStringLiteral("SELLER"));
  EXPECT_EQ(cell(*form->historyGrid, 0, 4), QStringLiteral("450"));
  // The second sale is on the server, but the grid still shows one row after leaving and
  // re-entering the tab, so a filled list is not fetched again.
  addSale(withSales, 2, 300);  // not asked for again
  form->PageControl1->setCurrentIndex(TPropertyForm::eventsPage);
  form->PageControl1->setCurrentIndex(TPropertyForm::salesPage);
  EXPECT_EQ(form->historyGrid->rowCount(), 1);

  // A list that came back empty is asked for each time.
  const oid_t withoutRents = seedProperty("13");
  auto other = openEditor(withoutRents);
  // This rent list comes back empty, so the later switch back to the tab fetches it again and
  // finds the rent added in between.
  other->PageControl1->setCurrentIndex(TPropertyForm::rentsPage);
  EXPECT_EQ(other->rentGrid->rowCount(), 0);
  addRent(withoutRents, 1, 12);
  other->PageControl1->setCurrentIndex(TPropertyForm::eventsPage);
  other->PageControl1->setCurrentIndex(TPropertyForm::rentsPage);
  EXPECT_EQ(other->rentGrid->rowCount(), 1);
}

// The property has one contact and one event, so their move onto the deal can be seen.
TEST_F(PropertyDealsTest, ConvertingToASaleMakesTheBuyerTheOwnerAndThePropertyStillSaves) {
  const oid_t oid = seedProperty("12", {{big5("陳先生"), "2345 6789"}}, {event(1700000000, "放盤")});
  auto form = openEditor(oid);
  form->remark->setPlainText(QStringLiteral("近港鐵站"));
  // A key of spaces only adds no key line to the remark checked below. The rent test shows a
  // trimmed key being added.
  form->key->setText("  ");
  form->contact->setText(QStringLiteral("陳生"));
  form->ownerName->setText(QStringLiteral("業主甲"));
  // The version is read before the conversion so that the test can check it rose by exactly one.
  // The cast below makes the comparison wrap at 255, as the uint8_t field does.
  const uint8_t version = form->version;
  const QString priceText = form->price->text();
  // Capturing by reference is enough because the handler runs inside the click below, while
  // priceText is still alive. The dialog's price is left as prefilled, so the stored 450.5 is the
  // property's own price.
  modal().answer("TDealForm", [&](const ModalShown& d) {
    auto& dialog = static_cast<TDealForm&>(d.dialog);
    EXPECT_EQ(dialog.sell->text(), QStringLiteral("業主甲"));
    EXPECT_EQ(dialog.price->text(), priceText);
    dialog.buy->setText("NEW OWNER");
    return pressButton(d, QStringLiteral("儲存 F4"));
  });
  click(form->toHistoryButton);
  EXPECT_EQ(modal().count(QStringLiteral("成交資料已成功建立.")), 1);
  EXPECT_EQ(form->PageControl1->currentIndex(), TPropertyForm::salesPage);
  ASSERT_EQ(form->historyGrid->rowCount(), 1);
  // Column 0 of the history grid holds the deal's oid, which is used to read the stored record.
  const History deal = stored().get<History>(cell(*form->historyGrid, 0, 0).toInt());
  // For a sale, the property remark, the label line and the contact line are joined with CRLF.
  EXPECT_EQ(deal.remark, big5("近港鐵站") + "\r\n" + big5("成交其他資料") + "\r\n" + big5("聯絡人: 陳生"));
  EXPECT_EQ(deal.contacts.length(), 1u);  // moved from the property
  EXPECT_EQ(deal.events.length(), 1u);
  EXPECT_FLOAT_EQ(deal.price, 450.5f);
  EXPECT_EQ(form->version, static_cast<uint8_t>(version + 1));
  EXPECT_EQ(form->ownerName->text(), QStringLiteral("NEW OWNER"));
  EXPECT_EQ(form->price->text(), QStringLiteral("0"));
  // The average is worked out again from the price now shown, which is 0.
  EXPECT_EQ(form->averagePrice->text(), QStringLiteral("0"));  // of the price shown, not the old one
  EXPECT_TRUE(form->remark->toPlainText().isEmpty());
  EXPECT_EQ(form->contactGrid->rowCount(), 0);
  EXPECT_EQ(form->eventGrid->rowCount(), 0);
  // What the window shows is what the server stored, and it saves.
  const Property after = storedProperty(oid);
  EXPECT_EQ(after.ownerName, "NEW OWNER");
  EXPECT_EQ(after.version, form->version);
  Property record = after;
  form->fillRecord(record);
  EXPECT_TRUE(session().update(oid, record).isDone());
}

// Unlike the sale, the rent label follows the remark "R" with no CRLF. The key " K1 " is trimmed
// to "K1" after the key label, the book text is copied to the deal, and the form's key is then
// cleared.
TEST_F(PropertyDealsTest, ConvertingToARentRunsTheKeyOnFromTheRemark) {
  const oid_t oid = seedProperty("12", {}, {event(1700000000, "放租")});
  auto form = openEditor(oid);
  form->remark->setPlainText("R");
  form->key->setText(" K1 ");
  form->book->setPlainText("BOOK");
  answerNewDeal<TRentDealForm>(modal(), "TRentDealForm", "TENANT", "12");
  click(form->toRentButton);
  EXPECT_EQ(modal().count(QStringLiteral("出租資料已成功建立.")), 1);
  ASSERT_EQ(form->rentGrid->rowCount(), 1);
  const Rent deal = stored().get<Rent>(cell(*form->rentGrid, 0, 0).toInt());
  EXPECT_EQ(deal.remark, "R" + big5("出租其他資料") + "\r\n" + big5("鎖匙: ") + "K1");
  EXPECT_EQ(deal.book, "BOOK");
  EXPECT_EQ(deal.events.length(), 1u);
  EXPECT_EQ(form->rent->text(), QStringLiteral("0"));
  EXPECT_EQ(form->averageRent->text(), QStringLiteral("0"));
  EXPECT_TRUE(form->key->text().isEmpty());
  EXPECT_EQ(form->eventGrid->rowCount(), 0);
  // The conversion raised the version on the server, and the window must hold that same value for
  // the save below to go through.
  EXPECT_EQ(storedProperty(oid).version, form->version);
  Property record = storedProperty(oid);
  form->fillRecord(record);
  EXPECT_TRUE(session().update(oid, record).isDone());
}

// The seeded sale is already in the list when the editor opens. The added one becomes row 0, and
// the contacts stay with the property: one in the grid and one stored.
TEST_F(PropertyDealsTest, FurtherDealsGoOnTopAndLeaveThePropertyAsItWas) {
  const oid_t oid = seedProperty("12", {{big5("陳先生"), "2345 6789"}});
  addSale(oid, 30, 300);
  auto form = openEditor(oid);
  answerNewDeal<TDealForm>(modal(), "TDealForm", "BUYER2", "1,200");
  click(form->addHistoryButton);
  EXPECT_EQ(modal().count(QStringLiteral("成交資料已成功加立.")), 1);
  ASSERT_EQ(form->historyGrid->rowCount(), 2);
  EXPECT_EQ(cell(*form->historyGrid, 0, 3), QStringLiteral("BUYER2"));
  // The amount cell shows the text "1,200" as it was typed, thousands separator included.
  EXPECT_EQ(cell(*form->historyGrid, 0, 4), QStringLiteral("1,200"));
  EXPECT_EQ(form->contactGrid->rowCount(), 1);
  EXPECT_EQ(storedProperty(oid).contacts.length(), 1u);
  answerNewDeal<TRentDealForm>(modal(), "TRentDealForm", "TENANT2", "15");
  click(form->addRentButton);
  EXPECT_EQ(modal().count(QStringLiteral("出租資料已成功加立.")), 1);
  EXPECT_EQ(form->rentGrid->rowCount(), 1);
  // Adding deals keeps the window's version in step with the server's.
  EXPECT_EQ(storedProperty(oid).version, form->version);
}

// The stamps are checked against the clock read before and after both dialogs, so each stored date
// carries the time of entry and not just the day.
TEST_F(PropertyDealsTest, NewDealsKeepTheTimeOfDayTheyWereEnteredAt) {
  const oid_t oid = seedProperty("12");
  auto form = openEditor(oid);
  const int64_t before = QDateTime::currentSecsSinceEpoch();
  answerNewDeal<TDealForm>(modal(), "TDealForm", "BUYER2", "450");
  click(form->addHistoryButton);
  answerNewDeal<TRentDealForm>(modal(), "TRentDealForm", "TENANT2", "15");
  click(form->addRentButton);
  const int64_t after = QDateTime::currentSecsSinceEpoch();

  const std::vector<History> sales = stored().all<History>();
  const std::vector<Rent> rents = stored().all<Rent>();
  ASSERT_EQ(sales.size(), 1u);
  ASSERT_EQ(rents.size(), 1u);
  for (const dbDateTime stamp : {sales[0].transDate, rents[0].transDate, rents[0].rentFrom}) {
    EXPECT_GE(stamp.getStamp(), before);
    EXPECT_LE(stamp.getStamp(), after);
  }
  // The rent runs 365 days from rentFrom to rentTo, counted in the fixture's `day` unit.
  EXPECT_EQ(rents[0].rentTo.getStamp() - rents[0].rentFrom.getStamp(), 365 * day);
}

// A year typed that a stored date cannot hold (before 1970, after 2037) is
// refused by the picker: the deal is stored with the date the picker shows,
// never with no date.
TEST_F(PropertyDealsTest, AFarYearTypedIntoANewDealIsRefusedByThePicker) {
  // Each pass queues its own handler. `shown` is declared inside the loop and captured by
  // reference, which is enough because the handler runs within that pass's click.
  const oid_t oid = seedProperty("12");
  auto form = openEditor(oid);
  for (const char* year : {"1960", "2050"}) {
    dbDateTime shown;
    modal().answer("TDealForm", [&](const ModalShown& d) {
      auto& dialog = static_cast<TDealForm&>(d.dialog);
      dialog.buy->setText("BUYER");
      dialog.price->setText("450");
      // The year section is selected before typing, and Tab commits the entry. `shown` is
      // therefore read after the picker has accepted or refused the typed year.
      dialog.transDate->setFocus();
      dialog.transDate->setSelectedSection(QDateTimeEdit::YearSection);
      QTest::keyClicks(dialog.transDate, year);
      QTest::keyClick(dialog.transDate, Qt::Key_Tab);
      shown = toDbDateTime(dialog.transDate->dateTime());
      return pressButton(d, QStringLiteral("儲存 F4"));
    });
    click(form->addHistoryButton);
    // The last stored sale is taken to be the one this pass just added.
    const std::vector<History> sales = stored().all<History>();
    ASSERT_FALSE(sales.empty());
    EXPECT_TRUE(sales.back().transDate.isValid()) << year;
    EXPECT_EQ(sales.back().transDate.getStamp(), shown.getStamp()) << year;
  }
}

// A property that was never saved has no oid, so the conversion asks for a save first and shows
// that message once.
TEST_F(PropertyDealsTest, RefusalsLeaveTheWindowAsItWas) {
  // A property not saved yet.
  auto fresh = openEditor();
  click(fresh->toHistoryButton);
  EXPECT_EQ(modal().count(QStringLiteral("請先儲存樓盤資料,才可以使用這功能.")), 1);

  // The property changed elsewhere: the conversion is refused.
  const oid_t oid = seedProperty("12");
  auto form = openEditor(oid);
  // The stored version is changed behind the open window's back, so the conversion is refused. The
  // window's version and grid stay as they were, and no deal is stored.
  stored().change<Property>(oid, [](Property& p) { p.version = 9; });
  const uint8_t version = form->version;
  answerNewDeal<TDealForm>(modal(), "TDealForm", "BUYER", "450");
  click(form->toHistoryButton);
  EXPECT_EQ(modal().count(QStringLiteral("無法轉為成交.")), 1);
  EXPECT_EQ(form->version, version);
  EXPECT_EQ(form->historyGrid->rowCount(), 0);
  EXPECT_EQ(stored().count<History>(), 0);
}

// "abc" fails as a number and "0" is asked for again, and neither press closes the dialog with OK.
// Cancel then ends it, leaving nothing stored.
TEST_F(PropertyDealsTest, NewDealDialogsCheckTheAmountBeforeClosing) {
  const oid_t oid = seedProperty("12");
  auto form = openEditor(oid);
  modal().answer("TDealForm", [](const ModalShown& d) {
    auto& dialog = static_cast<TDealForm&>(d.dialog);
    dialog.price->setText("abc");
    EXPECT_NE(pressButton(d, QStringLiteral("儲存 F4")), ModalResult::ok);
    dialog.price->setText("0");
    EXPECT_NE(pressButton(d, QStringLiteral("儲存 F4")), ModalResult::ok);
    return ModalResult::cancel;
  });
  click(form->addHistoryButton);
  EXPECT_EQ(modal().count(QStringLiteral("'abc' 不是有效的數字.")), 1);
  EXPECT_EQ(modal().count(QStringLiteral("請輸入金額.")), 1);
  EXPECT_EQ(stored().count<History>(), 0);
}

// Both dialog types are reached through their NewDealDialog base. After an amount is refused,
// focus goes back to price, and a typed "5" replaces the "0" rather than being added to it. The
// message appears twice, once for each dialog.
TEST_F(PropertyDealsTest, AnAmountTypedAfterTheRefusalReplacesTheRefusedOne) {
  TDealForm sale(nullptr);
  TRentDealForm rent(nullptr);
  for (NewDealDialog* dialog : std::initializer_list<NewDealDialog*>{&sale, &rent}) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    // The dialog is shown first so that focusWidget reports real keyboard focus.
    dialog->show();
    dialog->price->setText("0");
    dialog->agent->setFocus();
    dialog->saveActionExecute();
    ASSERT_EQ(dialog->focusWidget(), dialog->price);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(dialog->price, &press);
    EXPECT_EQ(dialog->price->text().toStdString(), "5");
  }
  EXPECT_EQ(modal().count(QStringLiteral("請輸入金額.")), 2);
}

// After Yes is pressed in the confirmation, the row and the stored sale are gone, and the version
// rose by one in step with the server.
TEST_F(PropertyDealsTest, DeletingTheOnlyDeal) {
  const oid_t oid = seedProperty("12");
  addSale(oid, 1, 450);
  auto form = openEditor(oid);
  form->PageControl1->setCurrentIndex(TPropertyForm::salesPage);
  form->historyGrid->selectRow(0);
  const uint8_t version = form->version;
  modal().press("TYesNoForm", QStringLiteral("是 F4 (&Y)"));
  click(form->deleteHistory);
  EXPECT_EQ(form->historyGrid->rowCount(), 0);
  EXPECT_EQ(stored().count<History>(), 0);
  EXPECT_EQ(form->version, static_cast<uint8_t>(version + 1));
  EXPECT_EQ(storedProperty(oid).version, form->version);
}

// Deal windows opened from the property's own tabs: the change bit (9 for
// sales, 10 for rents) alone opens the deal's data and its parties and shows
// 儲存; the owner bits (12, 13) that the deal lists use give nothing here, and
// the contact buttons stay hidden.
TEST_F(PropertyDealsTest, DealWindowsOfTheTabsFollowTheChangeBitAlone) {
  const oid_t oid = seedProperty("12");
  addSale(oid, 1, 450, "BUYER", {{"MR LEE", "2345 6789"}});
  addRent(oid, 1, 12);
  // `mask` is added to the login and property-change bits for each employee. The three flags say
  // whether the sale window is editable, whether the rent window is editable, and whether the book
  // panel is shown.
  struct Case {
    const char* id;
    int32_t mask;
    bool saleChanges, rentChanges, mandateShown;
  } const cases[] = {
      {"VIEWER", 0, false, false, false},
      {"SALES", permChangeSales, true, false, false},
      {"SALEOWNER", permChangeSaleOwner, false, false, false},
      {"RENTS", permChangeRents, false, true, false},
      {"RENTOWNER", permChangeRentOwner, false, false, false},
      {"EVERYTHING", permChangeSales | permChangeSaleOwner | permChangeRents | permChangeRentOwner | permManageMandates,
       true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case gets its own employee and session but opens the same property.
    addEmployee(c.id, "PW", permLogin | permChangeProperty | c.mask);
    auto employee = openSession(c.id, "PW");
    ASSERT_TRUE(employee);
    auto form = openEditor(oid, employee.get());
    // The same checks serve both windows through their DealWindow base. With `changes` set, the
    // price, parties, remark and date must be editable and the save button shown.
    auto expectRights = [](DealWindow& w, bool changes, bool mandateShown) {
      for (QLineEdit* edit : {w.price, w.sell, w.buy, w.agent}) EXPECT_EQ(!edit->isReadOnly(), changes);
      EXPECT_EQ(!w.remark->isReadOnly(), changes);
      EXPECT_EQ(w.transDate->isEnabled(), changes);
      EXPECT_EQ(!w.saveButton->isHidden(), changes);
      EXPECT_EQ(!w.bookPanel->isHidden(), mandateShown);
    };
    form->PageControl1->setCurrentIndex(TPropertyForm::salesPage);
    form->historyGrid->selectRow(0);
    modal().answer("THistoryForm", [&](const ModalShown& d) {
      auto& w = static_cast<THistoryForm&>(d.dialog);
      expectRights(w, c.saleChanges, c.mandateShown);
      EXPECT_EQ(!w.liability->isReadOnly(), c.saleChanges);
      // The contact buttons stay hidden in every case, whatever bits the employee has.
      for (QPushButton* button : {w.insertContact, w.updateContact, w.deleteContact}) EXPECT_TRUE(button->isHidden());
      // A double click on a contact is refused in the same words as elsewhere.
      w.contactGrid->selectRow(0);
      // The signal is emitted directly instead of simulating mouse clicks. The refusal is read as
      // the latest message shown.
      emit w.contactGrid->cellDoubleClicked(0, 1);
      EXPECT_EQ(modal().texts().back(), QStringLiteral("沒有權限更改."));
      return ModalResult::cancel;
    });
    click(form->viewHistory);
    form->PageControl1->setCurrentIndex(TPropertyForm::rentsPage);
    form->rentGrid->selectRow(0);
    modal().answer("TRentForm", [&](const ModalShown& d) {
      auto& w = static_cast<TRentForm&>(d.dialog);
      expectRights(w, c.rentChanges, c.mandateShown);
      for (QLineEdit* edit : {w.info, w.contact, w.tel}) EXPECT_EQ(!edit->isReadOnly(), c.rentChanges);
      EXPECT_EQ(w.rentTo->isEnabled(), c.rentChanges);
      return ModalResult::cancel;
    });
    click(form->viewRentButton);
    // allAnswered confirms that both the sale window and the rent window were shown.
    EXPECT_TRUE(modal().allAnswered());
  }
}

// What the tabs' deal windows let the change bit alone change is what the
// server stores: the amount and the parties of a sale and of a rent.
TEST_F(PropertyDealsTest, TheChangeBitAloneStoresTheDealsAmountAndPartiesFromTheTabs) {
  const oid_t oid = seedProperty("12");
  const oid_t sale = addSale(oid, 1, 450, "BUYER", {});
  const oid_t rent = addRent(oid, 1, 12);
  // This employee has no property-change bit, so only the sale and rent change bits allow the
  // saves.
  addEmployee("DEALS", "PW", permLogin | permChangeSales | permChangeRents);
  auto employee = openSession("DEALS", "PW");
  ASSERT_TRUE(employee);
  auto form = openEditor(oid, employee.get());
  // One handler serves both windows through DealWindow, changing the price to 11 and the buyer,
  // then saving.
  auto change = [](const ModalShown& d) {
    auto& w = static_cast<DealWindow&>(d.dialog);
    w.price->setText("11");
    w.buy->setText("NEW PARTY");
    return pressButton(d, QStringLiteral("儲存 F4"));
  };
  form->PageControl1->setCurrentIndex(TPropertyForm::salesPage);
  form->historyGrid->selectRow(0);
  modal().answer("THistoryForm", change);
  click(form->viewHistory);
  form->PageControl1->setCurrentIndex(TPropertyForm::rentsPage);
  form->rentGrid->selectRow(0);
  modal().answer("TRentForm", change);
  click(form->viewRentButton);
  EXPECT_TRUE(modal().allAnswered());
  EXPECT_FLOAT_EQ(stored().get<History>(sale).price, 11);
  EXPECT_EQ(stored().get<History>(sale).buy, "NEW PARTY");
  EXPECT_FLOAT_EQ(stored().get<Rent>(rent).price, 11);
  EXPECT_EQ(stored().get<Rent>(rent).buy, "NEW PARTY");
}

// The rights to change sales taken away while the deal window is open: the
// save is refused for the missing right and says so; the deal is shown
// again as stored.
TEST_F(PropertyDealsTest, ASaveRefusedForARightTakenAwayMeanwhileSaysSo) {
  const oid_t oid = seedProperty("12");
  const oid_t sale = addSale(oid, 1, 450);
  const oid_t agent = addEmployee("DEALS", "PW", permLogin | permChangeSales);
  auto employee = openSession("DEALS", "PW");
  ASSERT_TRUE(employee);
  auto form = openEditor(oid, employee.get());
  form->PageControl1->setCurrentIndex(TPropertyForm::salesPage);
  form->historyGrid->selectRow(0);
  // The right is taken away between the edit and the save, inside the same window. Two answers are
  // queued: the first saves, and the second reads the window shown again after the refusal.
  modal().answer("THistoryForm", [&](const ModalShown& d) {
    static_cast<DealWindow&>(d.dialog).price->setText("11");
    stored().change<Employee>(agent, [](Employee& e) { e.permission = permLogin; });
    return pressButton(d, QStringLiteral("儲存 F4"));
  });
  QString priceShownAgain;
  modal().answer("THistoryForm", [&](const ModalShown& d) {
    priceShownAgain = static_cast<DealWindow&>(d.dialog).price->text();
    return ModalResult::cancel;
  });
  click(form->viewHistory);
  EXPECT_TRUE(modal().allAnswered());
  // The specific no-permission message appears, not the general cannot-change one, and the stored
  // price stays 450.
  EXPECT_EQ(modal().count("沒有權限, 請聯絡管理員."), 1);
  EXPECT_EQ(modal().count("無法更改."), 0);
  EXPECT_EQ(priceShownAgain, "450");
  EXPECT_FLOAT_EQ(stored().get<History>(sale).price, 450);
}

// The rent added with 1 lands at grid row 0 and the one added with 40 at row 1, which is why the
// walk ends on `older`.
TEST_F(PropertyDealsTest, ViewingWalksTheListAndARentSavedKeepsItsProperty) {
  const oid_t oid = seedProperty("12");
  const oid_t newer = addRent(oid, 1, 12);
  const oid_t older = addRent(oid, 40, 10);
  auto form = openEditor(oid);
  form->PageControl1->setCurrentIndex(TPropertyForm::rentsPage);
  form->rentGrid->selectRow(0);
  modal().answer("TRentForm", [](const ModalShown& d) {
    auto& w = static_cast<TRentForm&>(d.dialog);
    EXPECT_TRUE(w.previousButton->isHidden());
    EXPECT_TRUE(w.propertyButton->isHidden());  // no property view from the property itself
    // Returning `next` moves the window to row 1 without closing it. Row 0 offers no previous, and
    // row 1, the last row, offers no next.
    return ModalResult::next;
  });
  modal().answer("TRentForm", [](const ModalShown& d) {
    auto& w = static_cast<TRentForm&>(d.dialog);
    EXPECT_TRUE(w.nextButton->isHidden());
    w.price->setText("11");
    w.buy->setText("NEW TENANT");
    return pressButton(d, QStringLiteral("儲存 F4"));
  });
  click(form->viewRentButton);
  EXPECT_TRUE(modal().allAnswered());
  const Rent saved = stored().get<Rent>(older);
  // The saved rent still points at this property, and the other rent keeps its price of 12.
  EXPECT_EQ(saved.property.getOid(), oid);
  EXPECT_FLOAT_EQ(saved.price, 11);
  EXPECT_EQ(saved.buy, "NEW TENANT");
  EXPECT_FLOAT_EQ(stored().get<Rent>(newer).price, 12);
  // Grid row 1 shows the new tenant and the amount 11 without the tab being reloaded.
  EXPECT_EQ(cell(*form->rentGrid, 1, 3), QStringLiteral("NEW TENANT"));
  EXPECT_EQ(cell(*form->rentGrid, 1, 4), QStringLiteral("11"));
}

}  // namespace
}  // namespace dealtest
