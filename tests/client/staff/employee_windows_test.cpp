// The employee list and editor against the real server: adding, changing and
// deleting employees with their rights and drive serial, the refusals, and
// the list as a picker.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "client/staff/ui/employee_form.h"
#include "client/staff/ui/employee_list_form.h"
#include "client/support/client_fixture.h"
#include "client/tables/screenshot.h"
#include "client/tables/typing.h"
#include "platform/big5.h"
#include "shared/records/permissions.h"
#include "shared/ui/big5_line_edit.h"

namespace {

using clienttest::ClientWindowTest;

// The tests use this only for dialogs of kind "TEmployeeForm", so the downcast from the seam's
// base dialog matches.
TEmployeeForm& editorOf(const ModalShown& shown) { return static_cast<TEmployeeForm&>(shown.dialog); }

// Fills a fresh editor as a user types.
struct Typed {
  // The serial defaults to "0", the value a new editor offers, so cases that leave it out pass the
  // serial check.
  QString id, password, name, serial = QStringLiteral("0");
};
// Each box is cleared first and then typed into key by key, so the editor's own key handling
// applies as it would for a user.
void type(TEmployeeForm& form, const Typed& typed) {
  for (auto [edit, text] : {std::pair{form.id, typed.id}, std::pair{form.password, typed.password},
                            std::pair{form.name, typed.name}, std::pair{form.hdsn, typed.serial}}) {
    edit->clear();
    typeText(edit, text);
  }
}

// Fixture for the employee list and editor, running against the in-process server from
// ClientWindowTest.
class EmployeeWindows : public ClientWindowTest {
 protected:
  // Reads one column top to bottom. In these tests column 1 holds the login ids and column 2 the
  // names.
  QStringList column(const QTableWidget& grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid.rowCount(); ++row) texts << grid.item(row, column)->text();
    return texts;
  }
  // Selects the first row whose id column matches and returns its index. A missing id fails the
  // test but returns -1, so the test goes on.
  int selectRowOf(TEmployeeListForm& list, const QString& id) {
    for (int row = 0; row < list.grid->rowCount(); ++row) {
      if (list.grid->item(row, 1)->text() == id) {
        list.grid->selectRow(row);
        return row;
      }
    }
    ADD_FAILURE() << "no row " << id.toStdString();
    return -1;
  }
  // Looks the employee up by id on the server and reads the stored row, not what the list shows.
  Employee storedEmployee(const std::string& id) { return stored().get<Employee>(server().findEmployee(id)); }
};

// The editor opens with every editable right ticked and the serial "0". Unticking item 3 leaves
// just that one bit out of the saved mask.
TEST_F(EmployeeWindows, AddsAnEmployeeOfferedWithEveryRight) {
  TEmployeeListForm list(nullptr, session());
  list.show();
  EXPECT_EQ(column(*list.grid, 1), QStringList{QStringLiteral("ADMIN")});
  modal().answer("TEmployeeForm", [](const ModalShown& shown) {
    TEmployeeForm& form = editorOf(shown);
    EXPECT_EQ(form.tickedPermissions(), editablePermissions);
    EXPECT_EQ(form.hdsn->text(), QStringLiteral("0"));
    EXPECT_TRUE(form.id->text().isEmpty() && form.name->text().isEmpty() && form.password->text().isEmpty());
    type(form, {QStringLiteral("amy"), QStringLiteral("pw1"), QStringLiteral("陳小美"), QStringLiteral("1234")});
    EXPECT_EQ(form.password->displayText(), QStringLiteral("***"));
    form.activateWindow();
    form.id->setFocus();
    QTest::keyClick(form.id, Qt::Key_Return);  // Enter moves on, it does not save
    EXPECT_EQ(form.focusWidget(), form.password);
    EXPECT_TRUE(form.isVisible());
    form.permission->item(3)->setCheckState(Qt::Unchecked);  // 刪除樓盤
    keepScreenshot(form, QStringLiteral("employee-editor"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  // The queued answer runs inside trigger, so the stored row can be checked right after it.
  trigger(list.insertAction);

  const Employee amy = storedEmployee("AMY");  // typed in lower case, stored upper
  EXPECT_EQ(amy.name, big5("陳小美"));
  // The password is stored in upper case too: "pw1" becomes "PW1".
  EXPECT_EQ(amy.password, "PW1");
  EXPECT_EQ(amy.hdsn, 1234);
  EXPECT_EQ(amy.permission, editablePermissions & ~permDeleteProperty);
  EXPECT_EQ(column(*list.grid, 1), (QStringList{QStringLiteral("ADMIN"), QStringLiteral("AMY")}));
  keepScreenshot(list, QStringLiteral("employee-list"));
}

// Each case is typed into a new insert. The refusal is the last box shown, the focus goes back to
// the offending box, and nothing is saved.
TEST_F(EmployeeWindows, RefusedEntriesKeepTheDialogAndSendNothing) {
  addEmployee("AMY", "PW", permLogin, "Amy");
  TEmployeeListForm list(nullptr, session());
  list.show();
  struct Case {
    Typed typed;
    QString refusal;
    // Picks the widget that should hold the focus after the refusal.
    QWidget* (*focus)(TEmployeeForm&);
  };
  auto idEdit = [](TEmployeeForm& f) -> QWidget* { return f.id; };
  auto nameEdit = [](TEmployeeForm& f) -> QWidget* { return f.name; };
  auto serialEdit = [](TEmployeeForm& f) -> QWidget* { return f.hdsn; };
  // The last case, 4294967296, is beyond any 32-bit value, so a number that is too large is
  // refused the same way as letters.
  const Case cases[] = {
      {{QStringLiteral("   "), {}, QStringLiteral("Bob")}, QStringLiteral("請輸入編號"),
       idEdit},
      {{QStringLiteral("BOB"), {}, QStringLiteral("  ")}, QStringLiteral("請輸入名稱"),
       nameEdit},
      {{QStringLiteral("BOB"), {}, QStringLiteral("Bob"), QStringLiteral("12AB")},
       QStringLiteral("硬碟編號必須是整數."), serialEdit},
      {{QStringLiteral("BOB"), {}, QStringLiteral("Bob"), QStringLiteral("4294967296")},
       QStringLiteral("硬碟編號必須是整數."), serialEdit},
  };
  for (const Case& c : cases) {
    modal().answer("TEmployeeForm", [&](const ModalShown& shown) {
      TEmployeeForm& form = editorOf(shown);
      type(form, c.typed);
      const int result = pressButton(shown, QStringLiteral("儲存 F4"));
      EXPECT_EQ(form.focusWidget(), c.focus(form)) << c.refusal.toStdString();
      return result;  // still open: the refusal did not close it
    });
    trigger(list.insertAction);
    EXPECT_EQ(modal().texts().back(), c.refusal);
  }
  // Two rows: ADMIN from the fresh database and AMY seeded above.
  EXPECT_EQ(stored().count<Employee>(), 2);

  // A login id that exists: the server refuses, the dialog comes back with
  // what was typed, and cancelling it ends the insert.
  QString secondId;
  // Two answers are queued for the same kind. The first saves a duplicate id; the second takes the
  // editor reopened after the refusal and cancels it.
  modal().answer("TEmployeeForm", [](const ModalShown& shown) {
    type(editorOf(shown), {QStringLiteral("amy"), {}, QStringLiteral("Another Amy")});
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  modal().answer("TEmployeeForm", [&](const ModalShown& shown) {
    secondId = editorOf(shown).id->text();
    return pressButton(shown, QStringLiteral("取消 Esc"));
  });
  trigger(list.insertAction);
  EXPECT_EQ(modal().count(QStringLiteral("編號已存在.")), 1);
  EXPECT_EQ(secondId, QStringLiteral("AMY"));
  EXPECT_EQ(stored().count<Employee>(), 2);
}

TEST_F(EmployeeWindows, ChangesARowAndSendsOnlyTheFifteenBits) {
  const oid_t amy = addEmployee("AMY", "PW", permLogin | permDeals, "Amy");
  TEmployeeListForm list(nullptr, session());
  list.show();
  // The first administrator holds 0x1ffff; saved unchanged the dialog sends
  // the 15 items, and the server keeps the two bits beyond them.
  selectRowOf(list, QStringLiteral("ADMIN"));
  modal().press("TEmployeeForm", QStringLiteral("儲存 F4"));
  trigger(list.updateAction);
  // The stored mask keeps the extra bits, while the session's record of the logged-in employee
  // shows only the editable ones.
  EXPECT_EQ(storedEmployee("ADMIN").permission, firstAdministratorPermissions);
  EXPECT_EQ(session().currentEmployee.permission, editablePermissions);

  const int row = selectRowOf(list, QStringLiteral("AMY"));
  modal().answer("TEmployeeForm", [](const ModalShown& shown) {
    TEmployeeForm& form = editorOf(shown);
    EXPECT_EQ(form.tickedPermissions(), permLogin | permDeals);
    form.name->clear();
    typeText(form.name, QStringLiteral("Amy Chan"));
    form.hdsn->clear();
    // The lowest signed 32-bit value is accepted and stored as INT32_MIN.
    typeText(form.hdsn, QStringLiteral("-2147483648"));
    form.remark->setPlainText(QStringLiteral("第一行\n第二行"));
    form.permission->item(0)->setCheckState(Qt::Unchecked);  // another's login may go
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.updateAction);
  const Employee changed = stored().get<Employee>(amy);
  EXPECT_EQ(changed.name, "Amy Chan");
  EXPECT_EQ(changed.hdsn, INT32_MIN);
  // Only the unticked login bit is gone; permDeals stays.
  EXPECT_EQ(changed.permission, permDeals);
  EXPECT_EQ(changed.remark, big5("第一行\n第二行"));
  // The list row is updated in place at the same index.
  EXPECT_EQ(list.grid->item(row, 2)->text(), QStringLiteral("Amy Chan"));
}

// The server row's version is bumped before the save, so the save is refused as a version conflict
// and the other change stays.
TEST_F(EmployeeWindows, AChangeMadeMeanwhileIsNotOverwritten) {
  const oid_t amy = addEmployee("AMY", "PW", permLogin, "Amy");
  TEmployeeListForm list(nullptr, session());
  list.show();
  selectRowOf(list, QStringLiteral("AMY"));
  modal().answer("TEmployeeForm", [&](const ModalShown& shown) {
    // Another manager saves first.
    stored().change<Employee>(amy, [](Employee& e) {
      e.name = "Changed elsewhere";
      ++e.version;
    });
    editorOf(shown).name->setText(QStringLiteral("Mine"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.updateAction);
  EXPECT_EQ(modal().count(QStringLiteral("版本錯誤, 這資料已被其他用戶更改了.")), 1);
  EXPECT_EQ(stored().get<Employee>(amy).name, "Changed elsewhere");
}

// Amy edits her own row. Unticking item 0 or item 7 is refused with the focus on the permission
// list, deleting her own row is refused too, and her stored rights stay unchanged.
TEST_F(EmployeeWindows, NobodyLocksThemselvesOut) {
  const oid_t amy = addEmployee("AMY", "PW", permLogin | permManageEmployees, "Amy");
  // The list is given a session logged in as AMY so that her row counts as her own.
  auto amySession = openSession("AMY", "PW");
  ASSERT_TRUE(amySession);
  TEmployeeListForm list(nullptr, *amySession);
  list.show();
  for (int bit : {0, 7}) {
    selectRowOf(list, QStringLiteral("AMY"));
    modal().answer("TEmployeeForm", [bit](const ModalShown& shown) {
      TEmployeeForm& form = editorOf(shown);
      form.permission->item(bit)->setCheckState(Qt::Unchecked);
      const int result = pressButton(shown, QStringLiteral("儲存 F4"));
      EXPECT_EQ(form.focusWidget(), form.permission);
      return result;
    });
    trigger(list.updateAction);
  }
  EXPECT_EQ(modal().count(QStringLiteral("不能取消自己的 '登入系統' 權限.")), 1);
  EXPECT_EQ(modal().count(QStringLiteral("不能取消自己的 '員工管理' 權限.")), 1);
  selectRowOf(list, QStringLiteral("AMY"));
  trigger(list.deleteAction);
  EXPECT_EQ(modal().texts().back(), QStringLiteral("不能刪除自己的資料."));
  EXPECT_EQ(stored().get<Employee>(amy).permission, permLogin | permManageEmployees);

  // Another's row: a colleague may be stripped of any right by Amy...
  addEmployee("BOB", "PW", permLogin | permManageEmployees, "Bob");
  // loadList reads the rows again so the newly added BOB appears in the grid.
  list.loadList();
  selectRowOf(list, QStringLiteral("BOB"));
  modal().answer("TEmployeeForm", [](const ModalShown& shown) {
    editorOf(shown).permission->item(7)->setCheckState(Qt::Unchecked);
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(list.updateAction);
  EXPECT_FALSE(hasPermission(storedEmployee("BOB").permission, permManageEmployees));

  // ...but the first administrator's row only by a first administrator: the
  // server refuses for the right Amy lacks, and the dialog comes back with
  // her entries.
  selectRowOf(list, QStringLiteral("ADMIN"));
  modal().answer("TEmployeeForm", [](const ModalShown& shown) {
    editorOf(shown).permission->item(7)->setCheckState(Qt::Unchecked);
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  // Queued second, this answer takes the editor reopened after the server's refusal and checks
  // that the unticked box was kept.
  modal().answer("TEmployeeForm", [](const ModalShown& shown) {
    EXPECT_EQ(editorOf(shown).permission->item(7)->checkState(), Qt::Unchecked);
    return pressButton(shown, QStringLiteral("取消 Esc"));
  });
  trigger(list.updateAction);
  EXPECT_EQ(modal().count(QStringLiteral("沒有權限, 請聯絡管理員.")), 1);
  EXPECT_EQ(storedEmployee("ADMIN").permission, firstAdministratorPermissions);
}

TEST_F(EmployeeWindows, DeletesAfterConfirmingAndShowsTheServersRefusal) {
  addEmployee("AMY", "PW", permLogin, "Amy");
  addEmployee("BOB", "PW", permLogin, "Bob");
  TEmployeeListForm list(nullptr, session());
  list.show();
  selectRowOf(list, QStringLiteral("AMY"));
  modal().answer("TYesNoForm", [](const ModalShown& shown) {
    EXPECT_EQ(shown.text, QStringLiteral("刪除資料編號 'AMY' 嗎?"));
    // The last button is used as "no", so nothing is deleted.
    return pressButton(shown, shown.buttons.last());  // no
  });
  trigger(list.deleteAction);
  EXPECT_NE(server().findEmployee("AMY"), 0);

  // A modal result of 1 answers the question as yes, without a click.
  modal().result("TYesNoForm", 1);
  trigger(list.deleteAction);
  EXPECT_EQ(server().findEmployee("AMY"), 0);
  EXPECT_EQ(column(*list.grid, 1), (QStringList{QStringLiteral("ADMIN"), QStringLiteral("BOB")}));

  // Bob changed a property: the server keeps him.
  const oid_t bob = server().findEmployee("BOB");
  // A property whose creating employee is BOB makes the server refuse to delete him.
  Property flat;
  flat.createEmployee = dbReference<Employee>(bob);
  stored().add(flat);
  selectRowOf(list, QStringLiteral("BOB"));
  modal().result("TYesNoForm", 1);
  trigger(list.deleteAction);
  EXPECT_EQ(modal().texts().back(), QStringLiteral("無法刪除編號 'BOB'"));
  EXPECT_NE(server().findEmployee("BOB"), 0);

  // With no row selected, delete only shows a message.
  list.grid->clearSelection();
  trigger(list.deleteAction);
  EXPECT_EQ(modal().texts().back(), QStringLiteral("沒有選擇資料."));
}

// With the action panel hidden the list works as a picker: insert, change and delete do nothing
// and ask nothing.
TEST_F(EmployeeWindows, PickerReturnsTheDoubleClickedRowAndIgnoresTheEditKeys) {
  addEmployee("AMY", "PW", permLogin, big5("陳小美"));
  TEmployeeListForm picker(nullptr, session());
  picker.actionPanel->hide();
  picker.show();
  const int before = stored().count<Employee>();
  // Called directly rather than through trigger(), which would fail the test on a disabled action.
  for (QAction* action : {picker.insertAction, picker.updateAction, picker.deleteAction}) action->trigger();
  EXPECT_TRUE(modal().shown.empty());  // no dialog, no question
  EXPECT_EQ(stored().count<Employee>(), before);

  const int row = selectRowOf(picker, QStringLiteral("AMY"));
  // Emitting the grid's double-click signal stands in for a mouse double click, and it closes the
  // picker with result 1.
  emit picker.grid->cellDoubleClicked(row, 1);
  EXPECT_EQ(picker.result(), 1);
  ASSERT_TRUE(picker.pickedEmployee());
  EXPECT_EQ(picker.pickedEmployee()->oid, static_cast<int>(server().findEmployee("AMY")));
  // The name seeded in Big5 comes back as the same Chinese text.
  EXPECT_EQ(picker.pickedEmployee()->name, QStringLiteral("陳小美"));
}

// The grid has the focus as the list opens, for editing and as a picker:
// the arrow keys walk its rows (its buttons were made before it).
TEST_F(EmployeeWindows, TheArrowKeysWalkTheRowsAsTheListOpens) {
  addEmployee("AMY", "PW", permLogin, "Amy");
  // Runs twice, once for editing and once as a picker, each with a fresh list.
  for (const bool picking : {false, true}) {
    TEmployeeListForm list(nullptr, session());
    list.actionPanel->setHidden(picking);
    list.show();
    // Two rows, ADMIN and AMY, so Down from the first row lands on row 1.
    ASSERT_EQ(list.grid->rowCount(), 2);
    ASSERT_EQ(list.focusWidget(), list.grid) << "picking " << picking;
    QTest::keyClick(list.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(list.grid->currentRow(), 1) << "picking " << picking;
  }
}

// After stopServing the session cannot connect again, so each operation shows its failure text and
// the row stays on the server.
TEST_F(EmployeeWindows, WithoutALinkEveryOperationIsRefusedAndNothingIsRead) {
  addEmployee("AMY", "PW", permLogin, "Amy");
  TEmployeeListForm list(nullptr, session());
  list.show();
  selectRowOf(list, QStringLiteral("AMY"));
  server().stopServing();  // the link is gone and cannot be made again
  trigger(list.updateAction);
  EXPECT_EQ(modal().texts().back(), QStringLiteral("不能更改."));
  modal().result("TYesNoForm", 1);
  trigger(list.deleteAction);
  EXPECT_EQ(modal().texts().back(), QStringLiteral("無法刪除編號 'AMY'"));
  list.loadList();
  EXPECT_EQ(list.grid->rowCount(), 0);  // no reply: no rows
  EXPECT_NE(server().findEmployee("AMY"), 0);
}

}  // namespace
