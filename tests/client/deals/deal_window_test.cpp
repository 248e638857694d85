// The sale-deal window's permissions, contacts, events and property view,
// and the screens of every deal window, kept as PNGs to be looked at.
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "client/deals/ui/deal_permissions.h"
#include "client/deals/ui/history_form.h"
#include "client/deals/ui/history_list_form.h"
#include "client/deals/ui/new_deal_dialogs.h"
#include "client/deals/ui/rent_form.h"
#include "client/deals/ui/rent_list_form.h"
#include "client/property/ui/deal_property_view.h"
#include "client/property/ui/event_form.h"
#include "client/tables/ui/contact_form.h"
#include "client/ui/big5_memo.h"
#include "shared/wire/record_requests.h"
#include "client/property/ui/property_form.h"
#include "client/tables/ui/contact_form.h"
#include "deals_fixture.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"
#include "shared/wire/record_requests.h"

namespace dealtest {
namespace {

using DealWindowTest = DealsTest;

// Each case builds a fresh window with one mask. The change bit opens price and date and shows
// save and the contact buttons. The owner bit opens the party boxes and save. The mandates bit
// shows only the book panel.
TEST_F(DealWindowTest, PermissionBitsDecideWhatCanBeChangedAndSaved) {
  struct Case {
    const char* name;
    int32_t mask;
    bool priceEditable, ownerEditable, saveShown, contactsShown, bookShown;
  } const cases[] = {
      {"no bits", 0, false, false, false, false, false},
      {"change", permChangeSales, true, false, true, true, false},
      {"owner only", permChangeSaleOwner, false, true, true, false, false},
      {"mandates", permManageMandates, false, false, false, false, true},
      {"all", permChangeSales | permChangeSaleOwner | permManageMandates, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    THistoryForm w(session(), nullptr);
    prepareSaleDealWindow(w, c.mask, DealOpener::dealList);
    // Price is judged by its read-only flag and the date by whether it is enabled, and both follow
    // the same bit.
    EXPECT_EQ(!w.price->isReadOnly(), c.priceEditable) << c.name;
    EXPECT_EQ(w.transDate->isEnabled(), c.priceEditable) << c.name;
    EXPECT_EQ(!w.sell->isReadOnly(), c.ownerEditable) << c.name;
    EXPECT_EQ(!w.agent->isReadOnly(), c.ownerEditable) << c.name;
    EXPECT_EQ(!w.saveButton->isHidden(), c.saveShown) << c.name;
    EXPECT_EQ(!w.insertContact->isHidden(), c.contactsShown) << c.name;
    EXPECT_EQ(!w.bookPanel->isHidden(), c.bookShown) << c.name;
  }
  // The rent window has its own bits. permChangeRents opens price, phone and the let's end, and
  // permChangeRentOwner opens the tenant box. Either bit shows save.
  struct RentCase {
    const char* name;
    int32_t mask;
    bool rentEditable, ownerEditable, saveShown;
  } const rentCases[] = {
      {"no bits", 0, false, false, false},
      {"change", permChangeRents, true, false, true},
      {"owner only", permChangeRentOwner, false, true, true},
  };
  for (const RentCase& c : rentCases) {
    TRentForm w(session(), nullptr);
    prepareRentDealWindow(w, c.mask, DealOpener::dealList);
    EXPECT_EQ(!w.price->isReadOnly(), c.rentEditable) << c.name;
    EXPECT_EQ(!w.tel->isReadOnly(), c.rentEditable) << c.name;
    EXPECT_EQ(w.rentTo->isEnabled(), c.rentEditable) << c.name;
    EXPECT_EQ(!w.buy->isReadOnly(), c.ownerEditable) << c.name;
    EXPECT_EQ(!w.saveButton->isHidden(), c.saveShown) << c.name;
  }
}

// Counts focus held by a child as focus in the control, as in a grid's editor or a date's inner
// box. It is false when nothing has focus.
bool hasFocusIn(const QWidget* control, const QWidget* focused) {
  return focused && (focused == control || control->isAncestorOf(focused));
}

// Shows the window, then presses Tab until it has walked `order`: the
// window opens in order[0] and Tab reaches each next one, after one press,
// or after one per part of a date (year, month, day).
void expectTabWalk(DealWindow& window, const std::vector<QWidget*>& order) {
  // Showing the window lets it place its first focus, which step 0 then checks.
  window.show();
  for (std::size_t i = 0; i < order.size(); ++i) {
    QWidget* focused = window.focusWidget();
    // The walk stops at the first control out of order and names the class that holds the focus.
    ASSERT_TRUE(hasFocusIn(order[i], focused))
        << window.windowTitle().toStdString() << " step " << i << ": "
        << (focused ? focused->metaObject()->className() : "nothing") << " has the focus";
    const auto* date = qobject_cast<const QDateTimeEdit*>(order[i]);
    // A date edit takes one press per section, so year, month and day take three. The loop stops
    // as soon as the focus leaves the control, so a date that skips a section does not overshoot
    // into the next field.
    for (int press = 0, presses = date ? date->sectionCount() : 1;
         press < presses && hasFocusIn(order[i], window.focusWidget()); ++press)
      QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
  }
}

// The window opens where the employee can type, and Tab walks the fields
// as they are laid out, through the grids (one key each, rows or not) and
// on to the buttons at the bottom.
TEST_F(DealWindowTest, OpensInTheFirstFieldTheEmployeeMayChangeAndTabFollowsTheLayout) {
  const oid_t p = seedProperty("12");
  // The sale gets one contact and one event so that both grids hold rows during the walk.
  const oid_t saleDeal = addSale(p, 1, 450, "BUYER", {{"MR LEE", "2345 6789"}}, {event(1700000000, "VIEWING")});
  const oid_t rentDeal = addRent(p, 1, 12, "MR HO", {event(1700000000, "VIEWING")});

  THistoryForm sale(session(), nullptr);
  prepareSaleDealWindow(sale, permChangeSales | permChangeSaleOwner | permManageMandates, DealOpener::dealList);
  // The property button is shown so that it takes its place between help and previous.
  sale.propertyButton->show();
  ASSERT_TRUE(sale.showDeal(saleDeal).isDone());
  // With all three bits the walk starts at the date. It passes the memos, the contact buttons,
  // both grids and the bottom buttons, and ends at district after cancel.
  expectTabWalk(sale, {sale.transDate, sale.price, sale.agent, sale.sell, sale.buy, sale.remark, sale.liability,
                       sale.book, sale.insertContact, sale.updateContact, sale.deleteContact, sale.contactGrid,
                       sale.eventGrid, sale.helpButton, sale.propertyButton, sale.previousButton, sale.nextButton,
                       sale.saveButton, sale.cancelButton, sale.district});

  TRentForm rent(session(), nullptr);
  prepareRentDealWindow(rent, permChangeRents | permChangeRentOwner | permManageMandates, DealOpener::dealList);
  Rent shown;
  ASSERT_TRUE(rent.showDeal(rentDeal, shown).isDone());
  // The rent window walks its let dates, price, parties and info fields, then the book and the
  // event grid, and reaches district after cancel.
  expectTabWalk(rent, {rent.transDate, rent.rentFrom, rent.rentTo, rent.price, rent.agent, rent.sell, rent.buy,
                       rent.info, rent.contact, rent.tel, rent.remark, rent.book, rent.eventGrid, rent.helpButton,
                       rent.previousButton, rent.nextButton, rent.saveButton, rent.cancelButton, rent.district});

  // Rights to the parties alone: the cursor starts in the first party's
  // box; no rights: at the top.
  THistoryForm ownerOnly(session(), nullptr);
  prepareSaleDealWindow(ownerOnly, permChangeSaleOwner, DealOpener::dealList);
  // With only the owner bit, price and date are read-only, so the window opens in agent and Tab
  // goes on to sell.
  expectTabWalk(ownerOnly, {ownerOnly.agent, ownerOnly.sell});
  TRentForm rentOwnerOnly(session(), nullptr);
  prepareRentDealWindow(rentOwnerOnly, permChangeRentOwner, DealOpener::dealList);
  expectTabWalk(rentOwnerOnly, {rentOwnerOnly.agent, rentOwnerOnly.sell});
  THistoryForm viewOnly(session(), nullptr);
  prepareSaleDealWindow(viewOnly, 0, DealOpener::dealList);
  // With no bits nothing is editable, so the window opens in district and Tab goes on to building.
  expectTabWalk(viewOnly, {viewOnly.district, viewOnly.building});
}

TEST_F(DealWindowTest, ControlsMadeEditableKeepTheWindowsFont) {
  THistoryForm sale(session(), nullptr);
  prepareSaleDealWindow(sale, permChangeSales | permChangeSaleOwner | permManageMandates, DealOpener::dealList);
  TRentForm rent(session(), nullptr);
  prepareRentDealWindow(rent, permChangeRents | permChangeRentOwner | permManageMandates, DealOpener::dealList);
  // With all bits set, each control that a bit makes editable must keep the pixel size of its
  // window's font once shown, in both windows.
  for (DealWindow* window : std::initializer_list<DealWindow*>{&sale, &rent}) {
    window->show();
    for (QWidget* control : std::initializer_list<QWidget*>{window->price, window->sell, window->remark, window->book,
                                                             window->transDate})
      EXPECT_EQ(control->font().pixelSize(), window->font().pixelSize())
          << window->windowTitle().toStdString() << " " << control->metaObject()->className();
  }
}

TEST_F(DealWindowTest, ContactsChangeUnderTheDealAndAreRefusedWithoutTheRight) {
  // The deal starts with one contact, so the insert adds a second row.
  const oid_t deal = addSale(seedProperty("12"), 1, 450, "BUYER", {{big5("陳先生"), "2345 6789"}});
  {
    THistoryForm w(session(), nullptr);
    prepareSaleDealWindow(w, permChangeSales, DealOpener::dealList);
    ASSERT_TRUE(w.showDeal(deal).isDone());
    // Answers are registered before the click that opens the dialog. This one fills the name and
    // presses save.
    modal().answer("TContactForm", [](const ModalShown& d) {
      static_cast<TContactForm&>(d.dialog).name->setText(QStringLiteral("李小姐"));
      return pressButton(d, QStringLiteral("儲存 F4"));
    });
    click(w.insertContact);
    // The new contact appears as a second row at once.
    ASSERT_EQ(w.contactGrid->rowCount(), 2);
    w.contactGrid->selectRow(0);
    modal().answer("TContactForm", [](const ModalShown& d) {
      auto& c = static_cast<TContactForm&>(d.dialog);
      EXPECT_EQ(c.name->text(), QStringLiteral("陳先生"));
      c.tel->setText("9999 0000");
      return pressButton(d, QStringLiteral("儲存 F4"));
    });
    // A double click edits the selected row, and the dialog opens with that contact's name. The
    // changed phone shows in column 2 after save.
    emit w.contactGrid->cellDoubleClicked(0, 1);
    EXPECT_EQ(w.contactGrid->item(0, 2)->text(), QStringLiteral("9999 0000"));
    w.contactGrid->selectRow(1);
    // The confirmation is answered yes before delete is pressed, removing the selected second row.
    modal().press("TYesNoForm", QStringLiteral("是 F4 (&Y)"));
    click(w.deleteContact);
    EXPECT_EQ(w.contactGrid->rowCount(), 1);
  }
  // Once the window has closed, the stored deal holds one contact with the new phone, so each
  // change reached the server.
  const History h = stored().get<History>(deal);
  ASSERT_EQ(h.contacts.length(), 1u);
  EXPECT_EQ(stored().get<Contact>(h.contacts[0].getOid()).tel, "9999 0000");

  // Without bit 9 the buttons are hidden and a double click is refused.
  THistoryForm w(session(), nullptr);
  // With mask 0 the handlers still refuse when reached directly, each with one box, because hiding
  // the buttons does not stop a double click or a direct call.
  prepareSaleDealWindow(w, 0, DealOpener::dealList);
  ASSERT_TRUE(w.showDeal(deal).isDone());
  w.contactGrid->selectRow(0);
  emit w.contactGrid->cellDoubleClicked(0, 1);
  EXPECT_EQ(modal().count(QStringLiteral("沒有權限更改.")), 1);
  w.deleteContactClick();
  EXPECT_EQ(modal().count(QStringLiteral("沒有權限刪除.")), 1);
}

TEST_F(DealWindowTest, AContactThatCannotBeStoredIsNotShown) {
  const oid_t p = seedProperty("12");
  const oid_t deal = addSale(p, 1, 450);
  THistoryForm w(session(), nullptr);
  prepareSaleDealWindow(w, permChangeSales, DealOpener::dealList);
  ASSERT_TRUE(w.showDeal(deal).isDone());
  const uint8_t version = stored().get<Property>(p).version;
  // The deal is removed from under the open window, using the property's current version, so the
  // next add has nothing to attach to.
  ASSERT_TRUE(session().removeDeal(DealKind::sale, deal, version).isDone());
  modal().answer("TContactForm", [](const ModalShown& d) {
    static_cast<TContactForm&>(d.dialog).name->setText("X");
    return pressButton(d, QStringLiteral("儲存 F4"));
  });
  click(w.insertContact);
  // The failed add shows one box and leaves no row behind.
  EXPECT_EQ(modal().count(QStringLiteral("無法加入.")), 1);
  EXPECT_EQ(w.contactGrid->rowCount(), 0);
}

TEST_F(DealWindowTest, EventsShowOnlyAndThePropertyShowsReadOnly) {
  const oid_t p = seedProperty("12");
  const oid_t deal = addSale(p, 1, 450, "BUYER", {}, {event(1700000000, "睇樓")});
  THistoryForm w(session(), nullptr);
  // The editor's viewers are what let the property button open a property form.
  w.viewers = propertyEditorViewers();
  w.propertyButton->show();
  ASSERT_TRUE(w.showDeal(deal).isDone());
  w.eventGrid->selectRow(0);
  modal().answer("TEventForm", [](const ModalShown& d) {
    auto& e = static_cast<TEventForm&>(d.dialog);
    // The event dialog opens with save disabled, as events are only shown here.
    EXPECT_FALSE(e.saveAction->isEnabled());
    EXPECT_EQ(e.description->toPlainText(), QStringLiteral("睇樓"));
    return ModalResult::cancel;
  });
  emit w.eventGrid->cellDoubleClicked(0, 1);
  modal().answer("TPropertyForm", [&](const ModalShown& d) {
    auto& f = static_cast<TPropertyForm&>(d.dialog);
    // The property form is that of the deal's property, filled from the seed.
    EXPECT_EQ(f.propertyRef.getOid(), p);
    EXPECT_EQ(f.floor->text(), QStringLiteral("12"));
    EXPECT_EQ(f.category->currentText(), QStringLiteral("住宅"));
    for (QPushButton* b :
         {f.saveButton, f.toHistoryButton, f.toRentButton, f.addHistoryButton, f.insertContact, f.searchButton})
      EXPECT_TRUE(b->isHidden());
    // Nothing typed here could be saved, so nothing takes typing.
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{f.floor, f.price, f.ownerName, f.contact})
      EXPECT_TRUE(edit->isReadOnly()) << edit->text().toStdString();
    for (QPlainTextEdit* memo : std::initializer_list<QPlainTextEdit*>{f.remark, f.liability, f.book})
      EXPECT_TRUE(memo->isReadOnly());
    // The category box is disabled, since a combo box has no read-only flag.
    EXPECT_FALSE(f.category->isEnabled());
    return ModalResult::cancel;
  });
  click(w.propertyButton);
  // Every answer having been used proves both dialogs actually opened.
  EXPECT_TRUE(modal().allAnswered());
}

TEST_F(DealWindowTest, Screens) {
  // Twelve sales and twelve rents fill more than one screen of rows, with prices 400, 425, and so
  // on, and rents 12, 13, and so on.
  const oid_t p = propertyIn("海景花園", "12", 600);
  for (int k = 0; k < 12; ++k)
    addSale(p, k, 400.0f + 25 * k, "BUYER " + std::to_string(k), {{big5("陳先生"), "2345 6789"}},
            {event(1700000000, "業主減價至四百五十萬"), event(1690000000, "放盤")});
  for (int k = 0; k < 12; ++k) addRent(p, k, 12.0f + k, "WONG", {event(1700000000, "租客睇樓")});

  THistoryListForm sales(session(), nullptr);
  sales.dealViewers = propertyEditorViewers();
  // Lookups are offered before queryDeals, so the district and type filters have their choices
  // when the list is shown.
  offerLookups(sales, session());
  sales.queryDeals();
  sales.resize(1280, 720);
  sales.show();
  sales.grid->selectRow(2);
  keepScreenshot(sales, QStringLiteral("deals-sale-list"));
  // The deal window that viewAction opens gets sample memo texts and a selected event before its
  // screenshot.
  modal().answer("THistoryForm", [&](const ModalShown& d) {
    auto& w = static_cast<THistoryForm&>(d.dialog);
    w.remark->setPlainText(QStringLiteral("近港鐵站, 連租約"));
    w.liability->setPlainText(QStringLiteral("無"));
    w.book->setPlainText(QStringLiteral("委託書已簽"));
    w.eventGrid->selectRow(0);
    w.eventGridSelectCell(0);
    keepScreenshot(w, QStringLiteral("deals-sale-window"));
    return ModalResult::cancel;
  });
  trigger(sales.viewAction);
  modal().answer("THistoryForm", [&](const ModalShown& d) {
    // This answer is registered only while the deal window shows, so it waits for the property
    // view that the deal window opens.
    modal().answer("TPropertyForm", [&](const ModalShown& shown) {
      keepScreenshot(shown.dialog, QStringLiteral("deals-property-view"));
      return ModalResult::cancel;
    });
    click(static_cast<THistoryForm&>(d.dialog).propertyButton);
    return ModalResult::cancel;
  });
  trigger(sales.viewAction);
  sales.hide();

  auto editor = openEditor(p);
  // The editor's sales and rents tabs are captured in turn on the same window.
  editor->PageControl1->setCurrentIndex(TPropertyForm::salesPage);
  editor->show();
  keepScreenshot(*editor, QStringLiteral("deals-property-sales-tab"));
  editor->PageControl1->setCurrentIndex(TPropertyForm::rentsPage);
  keepScreenshot(*editor, QStringLiteral("deals-property-rents-tab"));
  editor->hide();

  TRentListForm rents(session(), nullptr);
  offerLookups(rents, session());
  rents.queryDeals();
  rents.resize(1280, 720);
  rents.show();
  keepScreenshot(rents, QStringLiteral("deals-rent-list"));
  modal().answer("TRentForm", [&](const ModalShown& d) {
    auto& w = static_cast<TRentForm&>(d.dialog);
    w.info->setText(QStringLiteral("連傢俬"));
    keepScreenshot(w, QStringLiteral("deals-rent-window"));
    return ModalResult::cancel;
  });
  trigger(rents.viewAction);
  rents.hide();

  // The new-deal dialogs take no session and are filled by hand before being captured.
  TDealForm deal(nullptr);
  deal.sell->setText(QStringLiteral("業主甲"));
  deal.buy->setText(QStringLiteral("買家乙"));
  deal.agent->setText(QStringLiteral("中原地產"));
  deal.price->setText("450");
  deal.show();
  keepScreenshot(deal, QStringLiteral("deals-new-sale"));
  TRentDealForm rent(nullptr);
  rent.sell->setText(QStringLiteral("業主甲"));
  rent.buy->setText(QStringLiteral("租客丙"));
  rent.price->setText("12");
  rent.info->setText(QStringLiteral("兩年死約"));
  rent.show();
  keepScreenshot(rent, QStringLiteral("deals-new-rent"));
}

}  // namespace
}  // namespace dealtest
