/*
 * Runs the advanced-settings hub, a fixed 799 by 419 dialog of nine large buttons in three rows of
 * three. Five of its buttons each open a TLookupListForm for one LookupTable on the stack, loaded
 * before it is shown and freed when it closes. The building button runs the main window's kept
 * TBuildingListForm, and the employee button calls the opener that runSettingForm hands in. The
 * help and exit buttons pass through QActions, so F1 and Esc take the same path as a press, and
 * each way out ends in done(ModalResult::cancel).
 */
#include "client/tables/ui/setting_form.h"

#include <QAction>
#include <QPushButton>

#include "client/session/client_session.h"
#include "client/tables/ui/building_list_form.h"
#include "client/tables/ui/lookup_list_form.h"
#include "client/ui/client_help.h"
#include "shared/ui/form_building.h"
#include "shared/ui/modal_seam.h"

namespace {

// Cells of the hub's 3 by 3 button grid. Row 1, column 2 lands at (550, 160) and reaches (750,
// 230), leaving 49 pixels to the 799-pixel right edge.
constexpr int buttonWidth = 200;
constexpr int buttonHeight = 70;
constexpr int columnLeft[] = {50, 300, 550};
constexpr int rowTop[] = {50, 160, 270};

// Makes one 200 by 70 hub button in bold 24-pixel text; row and column are indices 0 to 2 into
// rowTop and columnLeft.
QPushButton* hubButton(const QString& caption, QWidget* parent, int row, int column) {
  auto* button = new QPushButton(caption, parent);
  button->setFont(formFont(24, true));
  button->setGeometry(columnLeft[column], rowTop[row], buttonWidth, buttonHeight);
  // The hub is all buttons: Enter presses the one the user has tabbed to.
  button->setAutoDefault(true);
  return button;
}

}  // namespace

TSettingForm::TSettingForm(ClientSession& session, TBuildingListForm* buildingList, QWidget* owner)
    : QDialog(owner), session(&session), buildingListForm(buildingList) {
  setWindowTitle(QStringLiteral("進階設定"));
  setFixedSize(799, 419);
  setFont(formFont(16, false));

  categoryButton = hubButton(QStringLiteral("類別設定"), this, 0, 0);
  typeButton = hubButton(QStringLiteral("屋型設定"), this, 0, 1);
  directionButton = hubButton(QStringLiteral("座向設定"), this, 0, 2);
  detailButton = hubButton(QStringLiteral("細節設定"), this, 1, 0);
  districtButton = hubButton(QStringLiteral("地區設定"), this, 1, 1);
  buildingButton = hubButton(QStringLiteral("樓盤設定"), this, 1, 2);
  employeeButton = hubButton(QStringLiteral("員工管理"), this, 2, 0);

  // The help and exit buttons take their captions from these actions, so the key and the button
  // show the same words.
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  exitAction = dialogAction(*this, QStringLiteral("離開 Esc"), Qt::Key_Escape);
  helpButton = hubButton(helpAction->text(), this, 2, 1);
  exitButton = hubButton(exitAction->text(), this, 2, 2);
  // A press triggers the action rather than calling the handler, so button and shortcut share one
  // path to helpActionExecute and exitActionExecute.
  connect(helpButton, &QPushButton::clicked, helpAction, &QAction::trigger);
  connect(exitButton, &QPushButton::clicked, exitAction, &QAction::trigger);
  connect(helpAction, &QAction::triggered, this, &TSettingForm::helpActionExecute);
  connect(exitAction, &QAction::triggered, this, &TSettingForm::exitActionExecute);

  connect(categoryButton, &QPushButton::clicked, this, &TSettingForm::buildingClick);
  connect(typeButton, &QPushButton::clicked, this, &TSettingForm::typeButtonClick);
  connect(directionButton, &QPushButton::clicked, this, &TSettingForm::directionButtonClick);
  connect(detailButton, &QPushButton::clicked, this, &TSettingForm::detailButtonClick);
  connect(districtButton, &QPushButton::clicked, this, &TSettingForm::districtButtonClick);
  connect(buildingButton, &QPushButton::clicked, this, &TSettingForm::buildingButtonClick);
  connect(employeeButton, &QPushButton::clicked, this, &TSettingForm::employeeButtonClick);
}

// The grid is filled before execModal, so the list opens with its rows. The list lives on this
// stack frame and is freed when the modal run returns.
void TSettingForm::openLookupList(LookupTable table) {
  TLookupListForm list(table, *session, this);
  list.loadList();
  execModal(list);
}

void TSettingForm::buildingClick() { openLookupList(LookupTable::category); }
void TSettingForm::typeButtonClick() { openLookupList(LookupTable::type); }
void TSettingForm::directionButtonClick() { openLookupList(LookupTable::direction); }
void TSettingForm::detailButtonClick() { openLookupList(LookupTable::detail); }

void TSettingForm::districtButtonClick() {
  openLookupList(LookupTable::district);
  // Runs only after the district list has closed, so the building list's district filter picks up
  // the districts as they now stand. Without a building list, only the district list opens.
  if (buildingListForm) buildingListForm->loadDistricts();
}

void TSettingForm::buildingButtonClick() {
  // The kept form is reused, not created. Its action panel is made visible before it runs modally
  // over the hub.
  if (!buildingListForm) return;
  buildingListForm->actionPanel->show();
  execModal(*buildingListForm);
}

void TSettingForm::employeeButtonClick() {
  // Does nothing unless the button is enabled and an opener was handed in; the hub never opens the
  // employee list by itself.
  if (employeeButton->isEnabled() && openEmployeeList) openEmployeeList(this, *session);
}

void TSettingForm::helpActionExecute() { openClientHelp(QStringLiteral("setting.htm")); }

void TSettingForm::exitActionExecute() { done(ModalResult::cancel); }

// Closing by the window frame ends with ModalResult::cancel, the same result as the exit button.
void TSettingForm::reject() { done(ModalResult::cancel); }

void TSettingForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnScreen(*this);
}

void runSettingForm(QWidget* owner, ClientSession& session, TBuildingListForm* buildingList,
                    EmployeeListOpener openEmployeeList) {
  // The hub lives on this stack frame. The permission is read once, before showing, and the opener
  // is stored so employeeButtonClick can call it.
  TSettingForm hub(session, buildingList, owner);
  hub.employeeButton->setEnabled(session.allows(permManageEmployees));
  hub.openEmployeeList = std::move(openEmployeeList);
  execModal(hub);
}
