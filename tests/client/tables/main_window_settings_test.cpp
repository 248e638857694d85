// 進階設定 of the main window: the hub over the building list the main
// window keeps for the session, with the employee list's opener.
#include <QPushButton>

#include "client/main/main_window_fixture.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/setting_form.h"

namespace {

class MainWindowSettings : public clienttest::MainWindowTest {};

TEST_F(MainWindowSettings, TheHubOpensOverTheKeptBuildingListAndTheEmployeeList) {
  auto form = loggedInForm();
  ASSERT_NE(form->buildingListForm, nullptr) << "created after the login";
  int employeeLists = 0;
  form->employeeListOpener = [&](QWidget* owner, ClientSession& session) {
    EXPECT_NE(owner, nullptr);
    EXPECT_EQ(&session, &form->session);
    ++employeeLists;
  };
  TBuildingListForm* shownList = nullptr;
  modal().answer("TSettingForm", [&](const ModalShown& shown) {
    auto& hub = static_cast<TSettingForm&>(shown.dialog);
    shownList = hub.buildingListForm;
    click(hub.employeeButton);
    return 2;
  });
  click(form->settingButton);
  EXPECT_EQ(shownList, form->buildingListForm);
  EXPECT_EQ(employeeLists, 1);
}

}  // namespace
