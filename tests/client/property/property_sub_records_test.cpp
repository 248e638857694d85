// The property editor's contacts and events: sent at once for a stored
// property with the version byte kept in step, kept in the grids for a new
// one.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/property/ui/event_form.h"
#include "client/tables/ui/contact_form.h"
#include "client/ui/big5_memo.h"
#include "property_form_fixture.h"
#include "shared/protocol/protocol.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"

namespace propertytest {
namespace {

// Each helper queues an answer with modal() for the next dialog of that class; every test queues
// it before the click that opens the dialog, so the answer is waiting when the dialog is shown.
class SubRecords : public PropertyFormTest {
 protected:
  // Fills the contact dialog's name and phone, then presses its save button; what pressButton
  // returns becomes the dialog's result.
  void answerContact(const QString& name, const QString& tel) {
    modal().answer("TContactForm", [=](const ModalShown& shown) {
      auto& dialog = static_cast<TContactForm&>(shown.dialog);
      dialog.name->setText(name);
      dialog.tel->setText(tel);
      return pressButton(shown, QStringLiteral("儲存 F4"));
    });
  }
  // The time defaults to an invalid QDateTime, and then the date box keeps whatever the dialog put
  // in it; only a valid time is written into transDate.
  void answerEvent(const QString& text, const QDateTime& when = {}) {
    modal().answer("TEventForm", [=](const ModalShown& shown) {
      auto& dialog = static_cast<TEventForm&>(shown.dialog);
      if (when.isValid()) dialog.transDate->setDateTime(when);
      dialog.description->setPlainText(text);
      return pressButton(shown, QStringLiteral("儲存 F4"));
    });
  }
  // Confirms the next yes/no question, which each delete click asks before it removes anything.
  void answerYes() { modal().press("TYesNoForm", QStringLiteral("是 F4 (&Y)")); }

  // Selects through column 1 because column 0 holds the record's oid as text, as the contact
  // test's first check shows.
  static void select(QTableWidget& grid, int row) { grid.setCurrentCell(row, 1); }

  // Reads the property as the server keeps it and fetches each referenced contact in the order of
  // its reference array. Results therefore come from storage, not from the grid.
  std::vector<Contact> storedContacts(oid_t property) {
    std::vector<Contact> contacts;
    for (const auto& ref : storedProperty(property).contacts) contacts.push_back(stored().get<Contact>(ref.getOid()));
    return contacts;
  }
  // Same as storedContacts, for the event references. The order test compares this order with the
  // grid's.
  std::vector<Event> storedEvents(oid_t property) {
    std::vector<Event> events;
    for (const auto& ref : storedProperty(property).events) events.push_back(stored().get<Event>(ref.getOid()));
    return events;
  }
};

// Each of the three sends (add, change, delete) raises the version by one in the form and in
// storage alike, from 0 to 1, 2 and then 3.
TEST_F(SubRecords, ContactsOfAStoredPropertyAreAddedChangedAndDeletedWithTheVersionInStep) {
  const oid_t oid = seedProperty("1");
  auto form = openEditor(oid);

  answerContact("陳先生", "2345 6789");
  form->insertContactClick();
  ASSERT_EQ(form->contactGrid->rowCount(), 1);
  const std::vector<Contact> added = storedContacts(oid);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].name, big5("陳先生"));
  // A stored contact's row carries the oid the server gave it, as decimal text in column 0.
  EXPECT_EQ(cell(*form->contactGrid, 0, 0), QString::number(storedProperty(oid).contacts[0].getOid()));
  EXPECT_EQ(form->version, 1);
  EXPECT_EQ(storedProperty(oid).version, 1);

  select(*form->contactGrid, 0);
  answerContact("李小姐", "9876 5432");
  form->updateContactClick();
  EXPECT_EQ(storedContacts(oid)[0].name, big5("李小姐"));
  EXPECT_EQ(cell(*form->contactGrid, 0, 1), "李小姐");
  EXPECT_EQ(form->version, 2);

  select(*form->contactGrid, 0);
  answerYes();
  form->deleteContactClick();
  // The question names the contact by its changed name, so the change was written into the grid
  // row before the delete read it.
  EXPECT_EQ(modal().shown.back().text, "刪除 '李小姐' 嗎?");
  EXPECT_EQ(form->contactGrid->rowCount(), 0);
  EXPECT_TRUE(storedContacts(oid).empty());
  EXPECT_EQ(form->version, 3);
  EXPECT_EQ(storedProperty(oid).version, 3);
}

// Starting from 255, the first add gives 0 in both places and the second gives 1, so the form
// wraps the same way storage does.
TEST_F(SubRecords, TheVersionByteWrapsFrom255To0LikeTheStoredOne) {
  const oid_t oid = seedProperty("1");
  stored().change<Property>(oid, [](Property& p) { p.version = 255; });
  auto form = openEditor(oid);
  EXPECT_EQ(form->version, 255);
  answerContact("A", "1");
  form->insertContactClick();
  EXPECT_EQ(form->version, 0);
  EXPECT_EQ(storedProperty(oid).version, 0);
  answerContact("B", "2");
  form->insertContactClick();
  EXPECT_EQ(storedContacts(oid).size(), 2u);
  EXPECT_EQ(form->version, 1);
}

// The second session's add succeeds and moves the stored version on, while the form still holds 0.
// The form's change to a contact and to an event are then both refused, the grids keep their old
// text, and the form's version does not move.
TEST_F(SubRecords, AChangeMadeOnASecondConnectionIsAVersionConflict) {
  const oid_t oid = seedProperty("1", {{"A", "1"}}, {event(1700000000, "睇樓")});
  auto form = openEditor(oid);
  auto other = openSession("ADMIN", "QARVO");
  ASSERT_TRUE(other);
  const RequestStatus elsewhere = other->insertSubRecord({oid, 0}, Contact{"B", "2"});
  ASSERT_TRUE(elsewhere.isNewOid());

  select(*form->contactGrid, 0);
  answerContact("C", "3");
  form->updateContactClick();
  select(*form->eventGrid, 0);
  answerEvent("改了");
  form->updateEventClick();
  // One conflict message for each refused change, two in all.
  EXPECT_EQ(modal().count("版本錯誤, 這資料已被其他用戶更改了."), 2);
  EXPECT_EQ(cell(*form->contactGrid, 0, 1), "A");
  EXPECT_EQ(cell(*form->eventGrid, 0, 3), "睇樓");
  EXPECT_EQ(form->version, 0);

  // An add is refused too, and leaves the grid as it was.
  answerEvent("新事項");
  // A refused add shows a different message from a refused change, and no row is inserted.
  form->insertEventClick();
  EXPECT_EQ(modal().count("無法加入."), 1);
  EXPECT_EQ(form->eventGrid->rowCount(), 1);
  EXPECT_EQ(storedEvents(oid).size(), 1u);
}

// Events are kept newest first. The 9th lands between the 10th and the 8th, a second 8th lands
// after the existing one, the 12th goes to the top and the 1st to the bottom. Storage keeps the
// same order, and four adds give version 4.
TEST_F(SubRecords, ANewEventTakesItsPlaceByItsStampNewestFirst) {
  // Events of the 10th, the 8th and the 5th.
  const int32_t day = 86400;
  const int32_t tenth = 1699574400;  // 2023-11-10 08:00 in Hong Kong
  const oid_t oid = seedProperty("1", {}, {event(tenth, "十號"), event(tenth - 2 * day, "八號"),
                                           event(tenth - 5 * day, "五號")});
  auto form = openEditor(oid);
  answerEvent("九號", QDateTime::fromSecsSinceEpoch(tenth - day));
  form->insertEventClick();
  answerEvent("也是八號", QDateTime::fromSecsSinceEpoch(tenth - 2 * day));
  form->insertEventClick();
  answerEvent("十二號", QDateTime::fromSecsSinceEpoch(tenth + 2 * day));
  form->insertEventClick();
  answerEvent("一號", QDateTime::fromSecsSinceEpoch(tenth - 9 * day));
  form->insertEventClick();
  const QStringList order{"十二號", "十號", "九號", "八號", "也是八號", "五號", "一號"};
  EXPECT_EQ(column(*form->eventGrid, 3), order);
  QStringList storedOrder;
  for (const Event& e : storedEvents(oid)) storedOrder << QString::fromStdString(big5ToUtf8(e.description));
  EXPECT_EQ(storedOrder, order);
  // Row 0 is the 12th's event, just added; its employee column shows the session's employee name.
  EXPECT_EQ(column(*form->eventGrid, 2).value(0), QString::fromStdString(big5ToUtf8(session().employeeName)));
  EXPECT_EQ(form->version, 4);
  EXPECT_EQ(storedProperty(oid).version, 4);
}

// The edit keeps the original stamp: the date box is disabled and the dialog shows the stored
// time. Answering No to the delete leaves the event, and only the confirmed delete raises the
// version, to 2.
TEST_F(SubRecords, ChangingAnEventKeepsItsStampAndDeletingAsksFirst) {
  const int32_t stamp = 1700001234;  // 06:33:54 in Hong Kong
  const oid_t oid = seedProperty("1", {}, {event(stamp, "睇樓")});
  auto form = openEditor(oid);
  select(*form->eventGrid, 0);
  EXPECT_EQ(form->description->text(), "睇樓");
  QString shownTime;
  modal().answer("TEventForm", [&](const ModalShown& shown) {
    auto& dialog = static_cast<TEventForm&>(shown.dialog);
    shownTime = dialog.transTime->text();
    EXPECT_FALSE(dialog.transDate->isEnabled());
    // Leading blanks are kept as typed and stored; only a description of blanks alone is refused,
    // as the blank-description test shows.
    dialog.description->setPlainText("  再睇樓");
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  form->updateEventClick();
  EXPECT_EQ(shownTime, "06:33");
  const Event changed = storedEvents(oid).at(0);
  EXPECT_EQ(changed.transDate.getStamp(), stamp);
  EXPECT_EQ(changed.description, big5("  再睇樓"));
  // Column 4 still holds the original stamp as decimal text after the edit.
  EXPECT_EQ(cell(*form->eventGrid, 0, 4), QString::number(stamp));
  EXPECT_EQ(form->version, 1);

  select(*form->eventGrid, 0);
  modal().press("TYesNoForm", QStringLiteral("否 Esc (&N)"));
  form->deleteEventClick();
  EXPECT_EQ(storedEvents(oid).size(), 1u);
  select(*form->eventGrid, 0);
  answerYes();
  form->deleteEventClick();
  EXPECT_TRUE(storedEvents(oid).empty());
  EXPECT_EQ(form->eventGrid->rowCount(), 0);
  EXPECT_EQ(form->version, 2);
}

// The summary label follows the selected event. It is cleared when showStored lists another
// property's events and when the selected event is deleted.
TEST_F(SubRecords, TheSummaryGoesWithTheEventsItSummarises) {
  const oid_t first = seedProperty("1", {}, {event(1700000000, "睇樓")});
  const oid_t next = seedProperty("2", {}, {event(1700000000, "放盤")});
  auto form = openEditor(first);
  select(*form->eventGrid, 0);
  ASSERT_EQ(form->description->text(), "睇樓");
  // The next record of a walk: its events are listed, none is chosen yet.
  ASSERT_TRUE(form->showStored(next).isDone());
  EXPECT_EQ(form->description->text(), "");

  select(*form->eventGrid, 0);
  answerYes();
  form->deleteEventClick();
  EXPECT_EQ(form->eventGrid->rowCount(), 0);
  EXPECT_EQ(form->description->text(), "");
}

// Pressing save with a description of blanks alone shows the 請輸入摘要 message. The answer then
// returns 2 itself as the dialog's result, and no row is added.
TEST_F(SubRecords, ABlankDescriptionIsRefused) {
  auto form = openEditor();
  modal().answer("TEventForm", [&](const ModalShown& shown) {
    auto& dialog = static_cast<TEventForm&>(shown.dialog);
    dialog.description->setPlainText("   ");
    pressButton(shown, QStringLiteral("儲存 F4"));
    return 2;
  });
  form->insertEventClick();
  EXPECT_EQ(modal().count("請輸入摘要"), 1);
  EXPECT_EQ(form->eventGrid->rowCount(), 0);
}

// A clerk holding only permLogin opens an event entered by another employee. Save is disabled,
// typing does not change the note, and the delete is refused with a message, leaving the event
// stored.
TEST_F(SubRecords, AnotherEmployeesEventIsShownOnlyAndCannotBeDeletedWithoutTheRight) {
  const oid_t oid = seedProperty("1", {}, {event(1700000000, "睇樓")});
  addEmployee("CLERK", "PW", permLogin, big5("文員"));
  auto clerk = openSession("CLERK", "PW");
  ASSERT_TRUE(clerk);
  auto form = openEditor(oid, clerk.get());
  select(*form->eventGrid, 0);
  bool saveEnabled = true;
  bool typedIn = true;
  modal().answer("TEventForm", [&](const ModalShown& shown) {
    auto& dialog = static_cast<TEventForm&>(shown.dialog);
    saveEnabled = dialog.saveButton->isEnabled();
    // A real key press sent through the application, so the check covers how the widget handles
    // typing rather than a programmatic setPlainText.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    QApplication::sendEvent(dialog.description, &press);
    typedIn = dialog.description->toPlainText() != QStringLiteral("睇樓");
    return 2;
  });
  form->updateEventClick();
  EXPECT_FALSE(saveEnabled);
  EXPECT_FALSE(typedIn) << "the note of an event that cannot be saved took typed text";
  form->deleteEventClick();
  EXPECT_EQ(modal().count("不能刪除其他人的事項."), 1);
  EXPECT_EQ(storedEvents(oid).size(), 1u);
}

// With no stored property, rows leave the oid column empty and nothing is written to storage. The
// form's version still counts every change: three adds give 3, then a change and a delete give 5.
TEST_F(SubRecords, ANewPropertyKeepsItsContactsAndEventsInTheGridsOnly) {
  const int contactsBefore = stored().count<Contact>();
  auto form = openEditor();
  answerContact("陳先生", "1");
  form->insertContactClick();
  answerContact("李小姐", "2");
  form->insertContactClick();
  answerEvent("放盤");
  form->insertEventClick();
  EXPECT_EQ(column(*form->contactGrid, 0), (QStringList{"", ""}));
  EXPECT_EQ(column(*form->eventGrid, 0), QStringList{""});
  EXPECT_EQ(stored().count<Contact>(), contactsBefore);
  EXPECT_EQ(form->version, 3);

  // A change is written back to its row.
  select(*form->contactGrid, 1);
  answerContact("李太", "3");
  form->updateContactClick();
  EXPECT_EQ(column(*form->contactGrid, 1), (QStringList{"陳先生", "李太"}));
  select(*form->contactGrid, 0);
  answerYes();
  form->deleteContactClick();
  EXPECT_EQ(column(*form->contactGrid, 1), QStringList{"李太"});
  EXPECT_EQ(form->version, 5);

  const std::vector<Contact> contacts = form->gridContacts();
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0].tel, "3");
  // gridEvents puts the given employee reference on each event it builds; here the reference to
  // employee 7 comes back unchanged.
  const std::vector<Event> events = form->gridEvents(dbReference<Employee>(7));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].description, big5("放盤"));
  EXPECT_EQ(events[0].employee.getOid(), 7);
}

}  // namespace
}  // namespace propertytest
