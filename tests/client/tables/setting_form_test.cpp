// The settings hub: what each button opens, the employee right, and the
// building list's district filter after the districts change.
#include "client/tables/ui/setting_form.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "client/support/client_fixture.h"
#include "client/tables/screenshot.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/lookup_form.h"
#include "client/tables/ui/lookup_list_form.h"
#include "platform/big5.h"
#include "shared/records/permissions.h"
#include "shared/ui/big5_line_edit.h"

namespace {

// Runs the real hub modally through runSettingForm with no owner widget. The answer must be
// registered first, because the hub is shown modally and the call returns only after that answer
// has returned.
class SettingHub : public clienttest::ClientWindowTest {
 protected:
  // Runs the hub for the session; `inside` acts on it while it is shown.
  void runHub(ClientSession& as, TBuildingListForm* buildings, std::function<void(TSettingForm&)> inside,
              EmployeeListOpener employees = {}) {
    // The lambda captures `inside` by copy, so it outlives runHub's argument. Returning 2 closes
    // the hub with the same result its 離開 button gives, as the Enter test checks.
    modal().answer("TSettingForm", [inside](const ModalShown& shown) {
      inside(static_cast<TSettingForm&>(shown.dialog));
      return 2;
    });
    runSettingForm(nullptr, as, buildings, std::move(employees));
  }
};

// The first run uses the fixture's session, which holds the employee right. The six table buttons
// are clicked in order and each dialog's kind and caption are recorded, so the expected list
// checks both which form each button opens and the order.
TEST_F(SettingHub, EachTableButtonOpensItsListAndTheEmployeeButtonNeedsTheRight) {
  TBuildingListForm buildings(session(), nullptr);
  buildings.loadDistricts();
  int employeeLists = 0;
  const EmployeeListOpener employees = [&](QWidget* owner, ClientSession& link) {
    EXPECT_NE(owner, nullptr);
    EXPECT_EQ(&link, &session());
    ++employeeLists;
  };
  QStringList captions;
  runHub(session(), &buildings, [&](TSettingForm& hub) {
    EXPECT_TRUE(hub.employeeButton->isEnabled());
    keepScreenshot(hub, QStringLiteral("setting_hub"));
    for (QPushButton* button : {hub.categoryButton, hub.typeButton, hub.directionButton, hub.detailButton,
                                hub.districtButton, hub.buildingButton}) {
      // A new answer, with an empty kind, is registered before every click. The recorded kinds
      // below cover both TLookupListForm and TBuildingListForm.
      modal().answer("", [&](const ModalShown& shown) {
        captions.append(shown.kind + ":" + shown.caption);
        return 2;
      });
      click(button);
    }
    click(hub.employeeButton);
  }, employees);
  EXPECT_EQ(captions, (QStringList{QStringLiteral("TLookupListForm:類別列表"), QStringLiteral("TLookupListForm:屋型列表"),
                                   QStringLiteral("TLookupListForm:座向列表"), QStringLiteral("TLookupListForm:細節列表"),
                                   QStringLiteral("TLookupListForm:地區列表"), QStringLiteral("TBuildingListForm:樓盤列表")}));
  EXPECT_EQ(employeeLists, 1);

  // Without the right to manage employees the button is off; the rest are on.
  addEmployee("CLERK", "PW", firstAdministratorPermissions & ~permManageEmployees);
  std::unique_ptr<ClientSession> clerk = openSession("CLERK", "PW");
  ASSERT_TRUE(clerk);
  runHub(*clerk, &buildings, [&](TSettingForm& hub) {
    EXPECT_FALSE(hub.employeeButton->isEnabled());
    for (QPushButton* button : {hub.categoryButton, hub.typeButton, hub.directionButton, hub.detailButton,
                                hub.districtButton, hub.buildingButton})
      EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    // Calls the handler directly, since clicking a disabled button does nothing. The count staying
    // at 1 shows that the handler itself refuses to open the list without the right.
    hub.employeeButtonClick();
  }, employees);
  EXPECT_EQ(employeeLists, 1);
}

// Return and the keypad's Enter are both tried. Each goes to a button that is given focus first,
// so the key press reaches that button and no other.
TEST_F(SettingHub, EnterPressesTheButtonTheUserTabbedTo) {
  TBuildingListForm buildings(session(), nullptr);
  buildings.loadDistricts();
  QStringList captions;
  runHub(session(), &buildings, [&](TSettingForm& hub) {
    const std::pair<QPushButton*, Qt::Key> presses[] = {{hub.typeButton, Qt::Key_Return},
                                                        {hub.buildingButton, Qt::Key_Enter}};
    for (auto [button, key] : presses) {
      modal().answer("", [&](const ModalShown& shown) {
        captions.append(shown.caption);
        return 2;
      });
      button->setFocus();
      QTest::keyClick(button, key);
    }
    hub.exitButton->setFocus();
    QTest::keyClick(hub.exitButton, Qt::Key_Return);
    EXPECT_EQ(hub.result(), 2) << "Enter on 離開 closes the hub";
  });
  EXPECT_EQ(captions, (QStringList{QStringLiteral("屋型列表"), QStringLiteral("樓盤列表")}));
}

// 東區 is seeded and chosen in the building list's district filter, then 西區 is added through the
// hub's district list. Afterwards the filter holds 所有, 東區 and 西區, and it is back at index 0.
TEST_F(SettingHub, ANewDistrictAppearsInTheBuildingListAtOnce) {
  District east;
  east.name = big5("東區");
  seed(east);
  TBuildingListForm buildings(session(), nullptr);
  buildings.loadDistricts();
  buildings.district->setCurrentIndex(1);
  // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice. The
  // signal is raised by hand so the list filters as it would for the user.
  emit buildings.district->activated(1);

  runHub(session(), &buildings, [&](TSettingForm& hub) {
    modal().answer("TLookupListForm", [&](const ModalShown& shown) {
      auto& list = static_cast<TLookupListForm&>(shown.dialog);
      // Nested answer: the insert action opens a TLookupForm, which is answered by typing 西區 and
      // pressing save. The list then has two rows, 東區 and the new one.
      modal().answer("TLookupForm", [](const ModalShown& dialog) {
        static_cast<TLookupForm&>(dialog.dialog).name->setText(QStringLiteral("西區"));
        return pressButton(dialog, QStringLiteral("儲存 F4"));
      });
      list.insertAction->trigger();
      EXPECT_EQ(list.grid->rowCount(), 2);
      return 2;
    });
    click(hub.districtButton);
  });
  ASSERT_EQ(buildings.district->count(), 3);
  EXPECT_EQ(buildings.district->itemText(2), QStringLiteral("西區"));
  EXPECT_EQ(buildings.district->currentIndex(), 0) << "back on 所有";
}

// The list is first opened through pick() and closed with result 2. When it is opened again from
// the hub, its action panel must be visible while it is shown, so the picker run must not leave
// the panel hidden.
TEST_F(SettingHub, TheBuildingListOpensWithItsActionsEvenAfterAPicker) {
  TBuildingListForm buildings(session(), nullptr);
  buildings.loadDistricts();
  modal().result("TBuildingListForm", 2);
  buildings.pick();
  bool panelShown = false;
  runHub(session(), &buildings, [&](TSettingForm& hub) {
    modal().answer("TBuildingListForm", [&](const ModalShown&) {
      panelShown = buildings.actionPanel->isVisible();
      return 2;
    });
    click(hub.buildingButton);
  });
  EXPECT_TRUE(panelShown);
}

}  // namespace
