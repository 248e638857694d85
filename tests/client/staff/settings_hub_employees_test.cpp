// The settings hub's 員工管理 opens the employee list for editing.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "client/main/main_window_fixture.h"
#include "client/staff/ui/employee_list_form.h"
#include "client/tables/ui/setting_form.h"

namespace {

using SettingsHubEmployees = clienttest::MainWindowTest;

// The hub's answer clicks the employee button, which opens the list as a nested modal. Both
// answers return 2, the result the modal script also uses when it cancels a dialog.
TEST_F(SettingsHubEmployees, TheEmployeeButtonOpensTheListForEditing) {
  auto form = loggedInForm();
  modal().answer("TSettingForm", [](const ModalShown& shown) {
    auto& hub = static_cast<TSettingForm&>(shown.dialog);
    EXPECT_TRUE(hub.employeeButton->isEnabled());
    hub.employeeButton->click();
    return 2;
  });
  bool listed = false;
  modal().answer("TEmployeeListForm", [&](const ModalShown& shown) {
    auto& list = static_cast<TEmployeeListForm&>(shown.dialog);
    EXPECT_FALSE(list.actionPanel->isHidden());
    // The fresh database holds only ADMIN, so the list opened for editing shows exactly one row.
    listed = list.grid->rowCount() == 1 && list.grid->item(0, 1)->text() == QStringLiteral("ADMIN");
    return 2;
  });
  click(form->settingButton);
  EXPECT_TRUE(listed);
}

}  // namespace
