// The main window's add, change and delete of properties, against the
// in-process server: the editor answered as a user would, the stored rows
// read back.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "client/main/main_window_fixture.h"
#include "client/property/ui/event_form.h"
#include "client/search/ui/property_criteria_panel.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/contact_form.h"
#include "client/ui/big5_memo.h"
#include "property_form_fixture.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/big5_text.h"
#include "shared/ui/modal_results.h"

namespace propertytest {
namespace {

using clienttest::MainWindowTest;

// Tests run the real main window against the in-process server. modal() answers each dialog in the
// order its answers were queued, and stored() reads and changes rows behind the client's back.
class PropertyActions : public PropertySeeding<MainWindowTest> {
 protected:
  // Used only in answers registered for TPropertyForm, so the cast matches the dialog shown.
  static TPropertyForm& editor(const ModalShown& shown) { return static_cast<TPropertyForm&>(shown.dialog); }
  // Clears the result first, so the value returned is only what saveActionExecute set; that value
  // becomes the editor's answer.
  static int save(TPropertyForm& form) {
    form.setResult(0);
    form.saveActionExecute();
    return form.result();
  }
  // Returns empty text for a cell with no item.
  static QString gridCell(const TMainForm& main, int row, int column) {
    const QTableWidgetItem* item = main.grid->item(row, column);
    return item ? item->text() : QString();
  }
  // Uses column 1 rather than 0, which holds the oid.
  static void selectRow(TMainForm& main, int row) { main.grid->setCurrentCell(row, 1); }
  // Returns -1 when the oid is not on the loaded page.
  int rowOf(const TMainForm& main, oid_t oid) const {
    for (int row = 0; row < main.grid->rowCount(); ++row)
      if (gridCell(main, row, 0) == QString::number(oid)) return row;
    return -1;
  }
  // Stored properties of the seeded building on this floor.
  std::vector<Property> propertiesOnFloor(const std::string& floor) {
    std::vector<Property> found;
    // Matches the floor text exactly, across every stored property.
    for (const Property& p : stored().all<Property>())
      if (p.floor == floor) found.push_back(p);
    return found;
  }
};

TEST_F(PropertyActions, AddsAPropertyWithTwoContactsAndAnEventInOneRequest) {
  auto main = loggedInForm();
  // Two contact answers are queued in order: the first insertContactClick gets 陳先生 and the second
  // gets 李小姐.
  modal().answer("TContactForm", [](const ModalShown& shown) {
    auto& d = static_cast<TContactForm&>(shown.dialog);
    d.name->setText("陳先生");
    d.tel->setText("1111");
    return 1;
  });
  modal().answer("TContactForm", [](const ModalShown& shown) {
    auto& d = static_cast<TContactForm&>(shown.dialog);
    d.name->setText("李小姐");
    d.tel->setText("2222");
    return 1;
  });
  modal().answer("TEventForm", [](const ModalShown& shown) {
    static_cast<TEventForm&>(shown.dialog).description->setPlainText("放盤");
    return 1;
  });
  // Opened as a picker, the list hides its action panel; OK takes the name cell of row 0.
  modal().answer("TBuildingListForm", [](const ModalShown& shown) {
    auto& list = static_cast<TBuildingListForm&>(shown.dialog);
    EXPECT_TRUE(list.actionPanel->isHidden());
    list.grid->setCurrentCell(0, TBuildingListForm::nameColumn);
    return ModalResult::ok;
  });
  bool searchShown = false;
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    // Read before searching: the search button shows on a plain add.
    searchShown = !form.searchButton->isHidden();
    form.searchActionExecute();  // the kept building list, as a picker
    // Picking the building fills the district and building names from it.
    EXPECT_EQ(form.district->text(), "沙田");
    EXPECT_EQ(form.building->text(), "沙田花園");
    form.floor->setText("20");
    form.unit->setText("B");
    form.area->setText("800");
    form.realArea->setText("600");
    form.price->setText("520");
    form.insertContactClick();
    form.insertContactClick();
    form.insertEventClick();
    // The save's result becomes the editor's answer, which closes it.
    return save(form);
  });
  trigger(main->insertAction);
  EXPECT_TRUE(searchShown);
  // Floor 20 is not seeded, so exactly one row must match.
  const std::vector<Property> added = propertiesOnFloor("20");
  ASSERT_EQ(added.size(), 1u);
  const Property& p = added[0];
  EXPECT_EQ(p.building.getOid(), building);
  // Category and detail were not touched, so the seeded ones are stored.
  EXPECT_EQ(p.category.getOid(), category);
  EXPECT_EQ(p.detail.getOid(), detail);
  EXPECT_EQ(p.price, 520.0f);
  // Both the property and its event carry the logged-in employee.
  EXPECT_EQ(p.createEmployee.getOid(), main->session.currentEmployee.oid);
  ASSERT_EQ(p.contacts.length(), 2u);
  // Contacts keep the order they were added in.
  EXPECT_EQ(stored().get<Contact>(p.contacts[1].getOid()).name, big5("李小姐"));
  ASSERT_EQ(p.events.length(), 1u);
  const Event e = stored().get<Event>(p.events[0].getOid());
  EXPECT_EQ(e.description, big5("放盤"));
  EXPECT_EQ(e.employee.getOid(), main->session.currentEmployee.oid);
}

TEST_F(PropertyActions, AnAddOfAFlatThatExistsIsRefusedAndTheEditorComesBack) {
  seedProperty("7");
  auto main = loggedInForm();
  QString floorShownAgain;
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    // Sets the building reference directly instead of going through the picker.
    form.buildingRef = dbReference<Building>(building);
    form.floor->setText("7");
    // Floor 7, unit A matches the seeded flat, so the add is refused.
    form.unit->setText("A");
    return save(form);
  });
  // The second answer sees the editor reopened with the edits kept, and closes it.
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    floorShownAgain = editor(shown).floor->text();
    return 2;
  });
  trigger(main->insertAction);
  EXPECT_EQ(modal().count("無法加入, 樓盤已存在."), 1);
  EXPECT_EQ(floorShownAgain, "7");
  // Only the seeded flat is stored.
  EXPECT_EQ(propertiesOnFloor("7").size(), 1u);
}

// The administrator takes 加入樓盤 and 刪除樓盤 away while the agent stays
// logged in: the actions stay enabled, the server refuses for the missing
// right, and the windows name that cause, not a flat that exists.
TEST_F(PropertyActions, ARightTakenAwayMeanwhileIsNamedAsTheCauseOfTheRefusal) {
  const oid_t kept = seedProperty("1");
  auto main = loggedInForm();
  // The rights are cleared in the store after login, so the client still holds the old ones and
  // keeps both actions on.
  stored().change<Employee>(server().adminOid(),
                            [](Employee& e) { e.permission &= ~(permAddProperty | permDeleteProperty); });
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    form.buildingRef = dbReference<Building>(building);
    // A new floor, so the only reason left to refuse is the missing right.
    form.floor->setText("8");
    return save(form);
  });
  QString floorShownAgain;
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    floorShownAgain = editor(shown).floor->text();
    return 2;
  });
  trigger(main->insertAction);
  EXPECT_EQ(modal().count("沒有權限, 請聯絡管理員."), 1);
  // The refusal must not be taken for a duplicate flat.
  EXPECT_EQ(modal().count("無法加入, 樓盤已存在."), 0);
  EXPECT_EQ(floorShownAgain, "8");
  EXPECT_TRUE(propertiesOnFloor("8").empty());

  selectRow(*main, rowOf(*main, kept));
  // Answers yes to the delete question.
  modal().press("TYesNoForm", QStringLiteral("是 F4 (&Y)"));
  trigger(main->deleteAction);
  EXPECT_EQ(modal().count("沒有權限, 請聯絡管理員."), 2);
  // The delete refusal names the right, not the cannot-delete message.
  EXPECT_EQ(modal().count("無法刪除 '沙田花園'"), 0);
  EXPECT_TRUE(stored().exists<Property>(kept));
}

TEST_F(PropertyActions, CopyAddTakesTheSelectedRowWithoutItsContactsAndEvents) {
  // The original has a contact and an event, which the copy must not take.
  const oid_t original = seedProperty("9", {{"A", "1"}}, {event(1700000000, "E")});
  auto main = loggedInForm();
  main->copyInsert->setChecked(true);
  selectRow(*main, rowOf(*main, original));
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    // The floor is not copied; it shows NA until a floor is typed.
    EXPECT_EQ(form.floor->text(), "NA");
    // Unlike on a plain add, the search button is hidden.
    EXPECT_TRUE(form.searchButton->isHidden());
    EXPECT_EQ(form.contactGrid->rowCount(), 0);
    EXPECT_EQ(form.eventGrid->rowCount(), 0);
    EXPECT_EQ(form.district->text(), "沙田");
    EXPECT_EQ(form.category->currentIndex(), 0);
    form.floor->setText("10");
    return save(form);
  });
  trigger(main->insertAction);
  const std::vector<Property> copies = propertiesOnFloor("10");
  ASSERT_EQ(copies.size(), 1u);
  // Neither the stamp nor the price was typed, so both come from the selected row.
  EXPECT_EQ(copies[0].createDate.getStamp(), 1600000000);
  EXPECT_EQ(copies[0].price, 450.5f);
  EXPECT_TRUE(copies[0].contacts.empty());
  EXPECT_TRUE(copies[0].events.empty());

  // With no row selected it is a plain add.
  main->grid->setCurrentCell(-1, -1);
  // With no selection the editor opens empty with search shown; returning 2 closes it without
  // saving.
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    EXPECT_FALSE(form.searchButton->isHidden());
    EXPECT_EQ(form.floor->text(), "");
    return 2;
  });
  trigger(main->insertAction);
}

TEST_F(PropertyActions, ChangeSavesTheRecordAndRewritesTheRow) {
  const oid_t oid = seedProperty("3");
  auto main = loggedInForm();
  const int row = rowOf(*main, oid);
  selectRow(*main, row);
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    EXPECT_EQ(form.floor->text(), "3");
    form.price->setText("600");
    // Runs the price box's Enter handler before saving, as a user pressing Enter would.
    form.priceKeyPress();
    form.key->setText("K1");
    return save(form);
  });
  trigger(main->updateAction);
  EXPECT_EQ(storedProperty(oid).price, 600.0f);
  // The first save of the seeded row makes version 1.
  EXPECT_EQ(storedProperty(oid).version, 1);
  // The row is rewritten in place: the price and key change and the building is kept.
  EXPECT_EQ(gridCell(*main, row, 10), "600");
  EXPECT_EQ(gridCell(*main, row, 11), "5,000");
  EXPECT_EQ(gridCell(*main, row, 2), "K1");
  EXPECT_EQ(gridCell(*main, row, 4), "沙田花園");
}

// Rents (in thousands), terraces and roofs have decimals as prices do: the
// stored ones are shown (to two decimals) and an unchanged save keeps them,
// a third decimal included; typed ones are stored and shown in the row as
// typed.
TEST_F(PropertyActions, DecimalRentsTerracesAndRoofsAreShownAndSaved) {
  const oid_t oid = seedProperty("3");
  // Written straight to the store, so the editor loads values the client never typed.
  stored().change<Property>(oid, [](Property& p) {
    p.rent = 12.5f;
    p.garden = 80.75f;
    p.pool = 1234.25f;
    p.price = 450.125f;
  });
  auto main = loggedInForm();
  const int row = rowOf(*main, oid);
  selectRow(*main, row);
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    EXPECT_EQ(form.rent->text(), "12.50");
    EXPECT_EQ(form.garden->text(), "80.75");
    EXPECT_EQ(form.pool->text(), "1,234.25");
    // 450.125 is shown to two decimals as 450.13.
    EXPECT_EQ(form.price->text(), "450.13");
    return save(form);
  });
  trigger(main->updateAction);
  Property saved = storedProperty(oid);
  // A save with nothing changed still goes through and bumps the version.
  EXPECT_EQ(saved.version, 1) << "the unchanged save was refused";
  EXPECT_EQ(saved.rent, 12.5f);
  EXPECT_EQ(saved.garden, 80.75f);
  EXPECT_EQ(saved.pool, 1234.25f);
  EXPECT_EQ(saved.price, 450.125f) << "rounded to the two decimals shown";

  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    // Typed with one decimal and, for pool, a thousands comma.
    form.rent->setText("8.8");
    form.garden->setText("0.5");
    form.pool->setText("2,000.5");
    return save(form);
  });
  trigger(main->updateAction);
  saved = storedProperty(oid);
  EXPECT_EQ(saved.version, 2);
  EXPECT_EQ(saved.rent, 8.8f);
  EXPECT_EQ(saved.garden, 0.5f);
  EXPECT_EQ(saved.pool, 2000.5f);
  // Columns 12 to 14 show the values as typed, without padding to two decimals.
  EXPECT_EQ((QStringList{gridCell(*main, row, 12), gridCell(*main, row, 13), gridCell(*main, row, 14)}),
            (QStringList{"8.8", "0.5", "2,000.5"}));
  // Decimals are not refused as bad whole numbers.
  EXPECT_EQ(modal().count("整數數值錯誤."), 0);
}

// What a user pastes: a remark of 100,000 characters in many lines, an
// address of 40,000, texts of quotes, % and _ with blanks around them. All of it is stored and shown
// again as it was; a character Big5 lacks, or a NUL that would end the text
// on its way, is refused where it is typed.
TEST_F(PropertyActions, LongAndOddTextsAreStoredAndShownBackWhole) {
  const oid_t oid = seedProperty("3");
  QString remark;
  // Builds lines with blanks at both ends, quotes, % and _, until the text passes 100,000
  // characters.
  for (int line = 0; remark.size() < 100000; ++line)
    remark += QStringLiteral("  第%1行 'O\"Neil' 100% a_b  \n").arg(line);
  const QString owner = QStringLiteral(" 陳'大%文_ ");
  // The END after 40,000 characters shows that the text was not cut short.
  const QString ownerAddress = QString(40000, QChar(u'\u8def')) + QStringLiteral(" END");
  auto main = loggedInForm();
  selectRow(*main, rowOf(*main, oid));
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    form.remark->setPlainText(remark);
    // Sends a key event carrying a character Big5 lacks, as typing would.
    QKeyEvent emoji(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("😀"));
    QApplication::sendEvent(form.remark, &emoji);
    QCoreApplication::processEvents();  // the box says why once the edit is over
    // Puts a NUL in the middle of the text.
    form.remark->insertPlainText(QStringLiteral("x") + QChar(0));
    QCoreApplication::processEvents();
    // The box is emptied, then filled by insert, as pasting would.
    form.ownerName->setText(QString());
    form.ownerName->insert(owner);
    form.ownerName->insert(QStringLiteral("们"));
    QCoreApplication::processEvents();
    // The last three messages appear in the order the refused texts were typed.
    EXPECT_EQ(modal().texts().mid(modal().texts().size() - 3),
              (QStringList{QStringLiteral("「😀」字不能儲存."), QStringLiteral("有不能儲存的字."),
                           QStringLiteral("「们」字不能儲存.")}));
    form.ownerAddress->setText(QString());
    form.ownerAddress->insert(ownerAddress);
    return save(form);
  });
  trigger(main->updateAction);
  const Property saved = storedProperty(oid);
  // Sizes are compared first so that a mismatch reports lengths rather than a 100,000-character
  // dump.
  EXPECT_EQ(saved.remark.size(), toBig5(remark).value().size());
  // The stored remark equals the remark as it was before the emoji and the x with its NUL, so
  // neither refused insert left anything behind, the x included.
  EXPECT_TRUE(saved.remark == toBig5(remark).value());
  // The stored owner name also equals the owner without 们.
  EXPECT_EQ(saved.ownerName, toBig5(owner).value());
  EXPECT_TRUE(saved.ownerAddress == toBig5(ownerAddress).value());

  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    // Reopened, each text comes back as it was, blanks and quotes included.
    EXPECT_TRUE(form.remark->toPlainText() == remark);
    EXPECT_EQ(form.ownerName->text(), owner);
    EXPECT_TRUE(form.ownerAddress->text() == ownerAddress);
    return 2;
  });
  trigger(main->updateAction);
}

TEST_F(PropertyActions, AChangeMadeElsewhereMeanwhileIsRefetched) {
  const oid_t oid = seedProperty("3");
  auto main = loggedInForm();
  selectRow(*main, rowOf(*main, oid));
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    // Changed in the store while the editor is open, with a later version than the one the editor
    // loaded.
    stored().change<Property>(oid, [](Property& p) {
      p.price = 700;
      p.version = 5;
    });
    editor(shown).price->setText("600");
    // The save is refused for the stale version.
    return save(editor(shown));
  });
  QString priceShownAgain;
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    priceShownAgain = editor(shown).price->text();
    return 2;
  });
  trigger(main->updateAction);
  EXPECT_EQ(modal().count("版本錯誤, 這資料已被其他用戶更改了."), 1);
  // The editor comes back with the stored price, refetched, not the 600 typed.
  EXPECT_EQ(priceShownAgain, "700");
  EXPECT_EQ(storedProperty(oid).price, 700.0f);
}

TEST_F(PropertyActions, PreviousAndNextWalkAcrossThePageEnd) {
  for (int floor = 1; floor <= 40; ++floor) seedProperty(std::to_string(floor));
  auto main = loggedInForm();
  const int pageRows = main->grid->rowCount();
  // Fewer rows than were seeded, so a second page exists.
  ASSERT_LT(pageRows, 40);
  selectRow(*main, pageRows - 1);
  // Column 7 holds the floor that the editor shows.
  const QString lastOfFirstPage = gridCell(*main, pageRows - 1, 7);
  QStringList shown;
  auto walk = [&](int result) {
    // result is captured by value because walk returns before the answer runs; shown is captured
    // by reference and outlives the trigger.
    modal().answer("TPropertyForm", [&, result](const ModalShown& box) {
      TPropertyForm& form = editor(box);
      shown << form.floor->text();
      EXPECT_FALSE(form.nextButton->isHidden());
      return result;
    });
  };
  // Next from the last row moves onto the next page, previous comes back, and cancel ends the
  // walk.
  walk(ModalResult::next);
  walk(ModalResult::previous);
  walk(ModalResult::cancel);
  trigger(main->updateAction);
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0], lastOfFirstPage);
  EXPECT_NE(shown[1], lastOfFirstPage);
  // Previous from the next page's first row returns to the first page's last row.
  EXPECT_EQ(shown[2], lastOfFirstPage);
}

TEST_F(PropertyActions, NextOntoAPageEmptiedMeanwhileEndsTheWalk) {
  std::vector<oid_t> oids;
  for (int floor = 1; floor <= 40; ++floor) oids.push_back(seedProperty(std::to_string(floor)));
  auto main = loggedInForm();
  const int pageRows = main->grid->rowCount();
  selectRow(*main, pageRows - 1);
  int shown = 0;
  modal().answer("TPropertyForm", [&](const ModalShown&) {
    ++shown;
    // Everything past this page goes meanwhile.
    auto other = openSession("ADMIN", "QARVO");
    for (oid_t oid : oids) {
      // Removes every property not on the loaded page, which empties the next one.
      if (rowOf(*main, oid) < 0) {
        EXPECT_TRUE(other->remove(Property::dbTableName, oid).isDone());
      }
    }
    return ModalResult::next;
  });
  trigger(main->updateAction);
  // Next onto the emptied page ends the walk instead of opening the editor again.
  EXPECT_EQ(shown, 1);
  // No queued answer is left unused.
  EXPECT_TRUE(modal().allAnswered());
}

TEST_F(PropertyActions, DeleteAsksThenRemovesOrSaysItCannot) {
  const oid_t kept = seedProperty("1");
  // This property has a contact and an event, which go with it when it is deleted.
  const oid_t gone = seedProperty("2", {{"A", "1"}}, {event(1700000000, "E")});
  auto main = loggedInForm();
  selectRow(*main, rowOf(*main, gone));
  modal().press("TYesNoForm", QStringLiteral("是 F4 (&Y)"));
  trigger(main->deleteAction);
  EXPECT_EQ(modal().count("刪除 '沙田花園'?"), 1);
  EXPECT_FALSE(stored().exists<Property>(gone));
  // The only contact seeded belonged to the deleted property.
  EXPECT_EQ(stored().count<Contact>(), 0);
  // The row leaves the grid too.
  EXPECT_EQ(rowOf(*main, gone), -1);

  selectRow(*main, rowOf(*main, kept));
  auto other = openSession("ADMIN", "QARVO");
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->remove(Property::dbTableName, kept).isDone());  // someone deleted it already
  modal().press("TYesNoForm", QStringLiteral("是 F4 (&Y)"));
  trigger(main->deleteAction);
  // The server finds nothing to delete, and the window says it cannot delete.
  EXPECT_EQ(modal().count("無法刪除 '沙田花園'"), 1);
}

TEST_F(PropertyActions, NoRowSelectedOrNoLookupRows) {
  auto main = loggedInForm();
  // Leaves no current cell.
  main->grid->setCurrentCell(-1, -1);
  trigger(main->updateAction);
  trigger(main->deleteAction);
  // Both actions refuse with the same message.
  EXPECT_EQ(modal().count("請先選擇資料."), 2);
}

// The editor then comes back as typed; closing it sends nothing.
TEST_F(PropertyActions, ALostConnectionIsReportedAsSuchNotAsARefusal) {
  auto main = loggedInForm();
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    TPropertyForm& form = editor(shown);
    form.buildingRef = dbReference<Building>(building);
    form.floor->setText("30");
    // Stopped inside the answer, after the editor opened, so only the save's request meets the
    // closed server.
    server().stopServing();
    return save(form);
  });
  QString floorShownAgain;
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    floorShownAgain = editor(shown).floor->text();
    return 2;
  });
  trigger(main->insertAction);
  EXPECT_EQ(modal().count("斷線了, 請從新連線."), 1);
  // The connection message and the add failure each show once.
  EXPECT_EQ(modal().count("無法加入."), 1);
  EXPECT_EQ(modal().count("無法加入, 樓盤已存在."), 0);
  // The editor is reopened with the floor as typed.
  EXPECT_EQ(floorShownAgain, "30");
}

}  // namespace
}  // namespace propertytest
