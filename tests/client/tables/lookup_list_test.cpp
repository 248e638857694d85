// The lookup list and its edit dialog against the real server, driven as a
// user would: one pattern for the five tables, shown here on types and
// districts.
#include "client/tables/ui/lookup_list_form.h"

#include <QAction>
#include <QTableWidget>

#include "client/support/client_fixture.h"
#include "client/tables/screenshot.h"
#include "client/tables/table_checks.h"
#include "client/tables/typing.h"
#include "client/tables/ui/lookup_form.h"
#include "client/ui/list_window.h"
#include "platform/big5.h"
#include "shared/ui/big5_line_edit.h"

namespace {

// Button captions that the answerers use to press buttons in the dialogs.
const QString yes = QStringLiteral("是 F4 (&Y)");
const QString save = QStringLiteral("儲存 F4");
const QString cancel = QStringLiteral("取消 Esc");

class LookupList : public clienttest::ClientWindowTest {
 protected:
  // Seeds one row of any lookup table L, with the name turned into Big5 and the id left as given,
  // and returns its oid.
  template <class L>
  oid_t seedLookup(const char* name, const char* id = "") {
    L row;
    row.name = big5(name);
    row.id = id;
    return seed(row);
  }
};

TEST_F(LookupList, AnEmptyTableShowsNoRowAndChangeAndDeleteSayNothingIsSelected) {
  TLookupListForm list(LookupTable::type, session(), nullptr);
  list.loadList();
  EXPECT_EQ(list.grid->rowCount(), 0);
  EXPECT_EQ(list.windowTitle(), QStringLiteral("屋型列表"));
  trigger(list.updateAction);
  trigger(list.deleteAction);
  // With no row, both change and delete only report that nothing is selected.
  EXPECT_EQ(modal().texts(), (QStringList{QStringLiteral("沒有選擇資料."), QStringLiteral("沒有選擇資料.")}));
}

TEST_F(LookupList, AddsRowsThatTheServerNumbersAndRefusesADuplicateName) {
  TLookupListForm list(LookupTable::type, session(), nullptr);
  list.loadList();
  bool idEnabled = true;
  saveWith<TLookupForm>(modal(), "TLookupForm", [&](TLookupForm& form) {
    idEnabled = form.id->isEnabled();
    // The leading space is typed on purpose; the grid below shows it kept.
    typeText(form.name, QStringLiteral(" 洋房"));
  });
  trigger(list.insertAction);
  saveWith<TLookupForm>(modal(), "TLookupForm", [](TLookupForm& form) { typeText(form.name, QStringLiteral("村屋")); });
  trigger(list.insertAction);
  // The ids come from the server in order: 101, then 102.
  EXPECT_FALSE(idEnabled) << "the server gives new rows their id";
  EXPECT_EQ(gridColumn(*list.grid, 1), (QStringList{"101", "102"}));
  EXPECT_EQ(gridColumn(*list.grid, 2), (QStringList{QStringLiteral(" 洋房"), QStringLiteral("村屋")}));
  // After the adds, the grid's current row is the first one.
  EXPECT_EQ(list.grid->currentRow(), 0);

  // The same name again: told so, and the dialog comes back with the texts.
  QString offeredAgain;
  saveWith<TLookupForm>(modal(), "TLookupForm", [](TLookupForm& form) { typeText(form.name, QStringLiteral("村屋")); });
  modal().answer("TLookupForm", [&](const ModalShown& shown) {
    offeredAgain = static_cast<TLookupForm&>(shown.dialog).name->text();
    return pressButton(shown, cancel);
  });
  trigger(list.insertAction);
  // A name that already exists is refused with this message, and the dialog then comes back.
  EXPECT_EQ(modal().count(QStringLiteral("編號已存在.")), 1);
  EXPECT_EQ(offeredAgain, QStringLiteral("村屋"));
  // The refused add stores nothing, so the store and the grid still hold two rows.
  EXPECT_EQ(stored().count<Type>(), 2);
  EXPECT_EQ(list.grid->rowCount(), 2);
  keepScreenshot(list, QStringLiteral("lookup_list"));
}

// 進階設定 taken away while the list is open: adds and deletes are refused
// for the missing right and say so, not that the id exists or the row is used.
TEST_F(LookupList, ARightTakenAwayMeanwhileIsNamedAsTheCauseOfTheRefusal) {
  seedLookup<Type>("洋房");
  TLookupListForm list(LookupTable::type, session(), nullptr);
  list.loadList();
  // The right is cleared straight in the store after the list is open, so only the server sees the
  // change.
  stored().change<Employee>(server().adminOid(), [](Employee& e) { e.permission &= ~permAdvancedSettings; });
  QString offeredAgain;
  saveWith<TLookupForm>(modal(), "TLookupForm", [](TLookupForm& form) { typeText(form.name, QStringLiteral("村屋")); });
  modal().answer("TLookupForm", [&](const ModalShown& shown) {
    offeredAgain = static_cast<TLookupForm&>(shown.dialog).name->text();
    return pressButton(shown, cancel);
  });
  trigger(list.insertAction);
  // The refusal names the missing right, not a duplicate id.
  EXPECT_EQ(modal().count(QStringLiteral("沒有權限, 請聯絡管理員.")), 1);
  EXPECT_EQ(modal().count(QStringLiteral("編號已存在.")), 0);
  EXPECT_EQ(offeredAgain, QStringLiteral("村屋"));

  modal().press("TYesNoForm", yes);
  trigger(list.deleteAction);
  // The delete is refused for the same reason, which makes two such messages in total, and never
  // as a row in use.
  EXPECT_EQ(modal().count(QStringLiteral("沒有權限, 請聯絡管理員.")), 2);
  EXPECT_EQ(modal().count(QStringLiteral("無法刪除 '洋房'")), 0);
  EXPECT_EQ(stored().count<Type>(), 1);
}

TEST_F(LookupList, ABlankNameIsRefusedByTheDialog) {
  TLookupListForm list(LookupTable::category, session(), nullptr);
  list.loadList();
  modal().answer("TLookupForm", [](const ModalShown& shown) {
    auto& form = static_cast<TLookupForm&>(shown.dialog);
    // Spaces alone count as a blank name.
    typeText(form.name, QStringLiteral("  "));
    pressButton(shown, save);
    EXPECT_TRUE(form.isVisible()) << "the dialog stays";
    return pressButton(shown, cancel);
  });
  trigger(list.insertAction);
  EXPECT_EQ(modal().count(QStringLiteral("請輸入名稱")), 1);
  EXPECT_EQ(stored().count<Category>(), 0);
}

TEST_F(LookupList, AChangeRewritesItsRowAndAChangeMadeMeanwhileElsewhereIsRefused) {
  const oid_t flat = seedLookup<Type>("洋房");
  seedLookup<Type>("村屋");
  TLookupListForm list(LookupTable::type, session(), nullptr);
  list.loadList();

  saveWith<TLookupForm>(modal(), "TLookupForm", [](TLookupForm& form) {
    // The id edit folds lower case, so abc is saved as ABC.
    form.id->setText("abc");
    form.name->setText(QStringLiteral("大洋房"));
  });
  trigger(list.updateAction);
  EXPECT_EQ(cellText(*list.grid, 0, 1), "ABC") << "the id edit is upper case";
  EXPECT_EQ(cellText(*list.grid, 0, 2), QStringLiteral("大洋房"));
  // The change is stored as Big5 in the seeded row itself.
  EXPECT_EQ(stored().get<Type>(flat).name, big5("大洋房"));

  // Another client changes the row while the dialog is open.
  std::unique_ptr<ClientSession> other = openSession(testserver::adminId, testserver::adminPassword);
  ASSERT_TRUE(other);
  int dialogs = 0;
  modal().answer("TLookupForm", [&](const ModalShown& shown) {
    ++dialogs;
    Type meanwhile = stored().get<Type>(flat);
    meanwhile.name = big5("別人改的");
    // The other session's change goes through while this dialog is still open.
    EXPECT_TRUE(other->update(flat, meanwhile).isDone());
    static_cast<TLookupForm&>(shown.dialog).name->setText(QStringLiteral("我改的"));
    return pressButton(shown, save);
  });
  trigger(list.updateAction);
  EXPECT_EQ(dialogs, 1) << "no second try after a version conflict";
  EXPECT_EQ(modal().count(QStringLiteral("版本錯誤, 這資料已被其他用戶更改了.")), 1);
  // The other session's name stays, and 我改的 is never stored.
  EXPECT_EQ(stored().get<Type>(flat).name, big5("別人改的"));

  // A name another row has: refused, and the dialog is offered again.
  saveWith<TLookupForm>(modal(), "TLookupForm", [](TLookupForm& form) { form.name->setText(QStringLiteral("村屋")); });
  // The dialog offered again after the refusal is cancelled.
  modal().press("TLookupForm", cancel);
  trigger(list.updateAction);
  // An update to a name that another row has is refused with 不能更改.
  EXPECT_EQ(modal().count(QStringLiteral("不能更改.")), 1);
}

TEST_F(LookupList, DeletesAnUnusedRowAndRefusesOneStillUsed) {
  const oid_t north = seedLookup<District>("北區");
  seedLookup<District>("南區");
  Building building;
  building.name = big5("海景大廈");
  building.district = dbReference<District>(north);
  // A building now refers to 北區, so that district is in use.
  seed(building);
  TLookupListForm list(LookupTable::district, session(), nullptr);
  list.loadList();

  modal().press("TYesNoForm", yes);
  // The first row, 北區, is selected, so the delete asks about it first.
  trigger(list.deleteAction);
  EXPECT_EQ(modal().shown.front().text, QStringLiteral("刪除資料 '北區' 嗎?"));
  EXPECT_EQ(modal().count(QStringLiteral("無法刪除 '北區'")), 1);
  // The refused delete leaves both rows in place.
  EXPECT_EQ(list.grid->rowCount(), 2);

  list.grid->selectRow(1);
  // Answering No leaves the row alone.
  modal().press("TYesNoForm", QStringLiteral("否 Esc (&N)"));
  trigger(list.deleteAction);
  EXPECT_EQ(stored().count<District>(), 2) << "no means no";
  modal().press("TYesNoForm", yes);
  trigger(list.deleteAction);
  EXPECT_EQ(stored().count<District>(), 1);
  EXPECT_EQ(gridColumn(*list.grid, 2), QStringList{QStringLiteral("北區")});
}

TEST_F(LookupList, KeysAndTheDoubleClickRunTheActions) {
  seedLookup<Detail>("連車位");
  TLookupListForm list(LookupTable::detail, session(), nullptr);
  list.loadList();
  list.show();
  // Each press is used by the next showing: F2, F3 and the double click each open the lookup
  // dialog, and F4 opens the delete question.
  modal().press("TLookupForm", cancel);
  pressKey(list, Qt::Key_F2);
  modal().press("TLookupForm", cancel);
  pressKey(list, Qt::Key_F3);
  modal().press("TLookupForm", cancel);
  emit list.grid->cellDoubleClicked(0, 2);
  modal().press("TYesNoForm", QStringLiteral("否 Esc (&N)"));
  pressKey(list, Qt::Key_F4);
  ASSERT_EQ(modal().shown.size(), 4u);
  // The dialog caption follows the table, here the detail table.
  EXPECT_EQ(modal().shown[0].caption, QStringLiteral("細節資料"));
  // The box text starts with the table's name label on its own line.
  EXPECT_EQ(modal().shown[1].text.split('\n').first(), QStringLiteral("細節名稱:"));
  EXPECT_EQ(modal().shown[3].kind, "TYesNoForm");
}

// A lost link is told once as a row not added (not as a name that exists);
// the dialog is offered again as typed, and a list that cannot be read shows
// nothing.
TEST_F(LookupList, ALostLinkIsToldOnceOffersTheDialogAgainAndLeavesAnEmptyList) {
  seedLookup<Type>("洋房");
  TLookupListForm list(LookupTable::type, session(), nullptr);
  list.loadList();
  ASSERT_EQ(list.grid->rowCount(), 1);
  server().stopServing();  // the link is gone and cannot be made again

  modal().answer("TLookupForm", [&](const ModalShown& shown) {
    static_cast<TLookupForm&>(shown.dialog).name->setText(QStringLiteral("村屋"));
    return pressButton(shown, save);
  });
  QString offeredAgain;
  modal().answer("TLookupForm", [&](const ModalShown& shown) {
    offeredAgain = static_cast<TLookupForm&>(shown.dialog).name->text();
    return pressButton(shown, cancel);
  });
  trigger(list.insertAction);
  EXPECT_EQ(offeredAgain, QStringLiteral("村屋"));
  EXPECT_EQ(modal().count(QStringLiteral("無法加入.")), 1);
  EXPECT_EQ(modal().count(QStringLiteral("編號已存在.")), 0);

  // After the link is lost, loading the list again leaves it empty.
  list.loadList();
  EXPECT_EQ(list.grid->rowCount(), 0);
}

}  // namespace
