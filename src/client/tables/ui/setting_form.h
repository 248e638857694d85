#pragma once
// The settings hub (進階設定): one button per kept table (categories, types,
// directions, details, districts, buildings) and the employee list. It keeps
// no settings of its own; each button opens its table's window modally.
//
// The main window opens it with runSettingForm, then reloads its own lookup
// lists. The employee list belongs to the employee windows: the caller hands
// its opener in (without one the button does nothing).
#include <QDialog>

#include <functional>

#include "client/tables/lookup_tables.h"

class ClientSession;
class QAction;
class QPushButton;
class TBuildingListForm;

// Opens the employee list modally over `owner` on the session's link.
using EmployeeListOpener = std::function<void(QWidget* owner, ClientSession& session)>;

class TSettingForm : public QDialog {
  Q_OBJECT

 public:
  TSettingForm(ClientSession& session, TBuildingListForm* buildingList, QWidget* owner);

  QPushButton* categoryButton;
  QPushButton* typeButton;
  QPushButton* directionButton;
  QPushButton* detailButton;
  QPushButton* districtButton;
  QPushButton* buildingButton;
  QPushButton* employeeButton;
  QPushButton* helpButton;
  QPushButton* exitButton;
  QAction* helpAction;
  QAction* exitAction;
  // The session's link, lent by the opener.
  ClientSession* session;
  // The main window's kept building list.
  TBuildingListForm* buildingListForm;
  EmployeeListOpener openEmployeeList;

  // The category button's handler carries this name.
  void buildingClick();
  void typeButtonClick();
  void directionButtonClick();
  void detailButtonClick();
  // The District list, then the building list's district filter again.
  void districtButtonClick();
  // The kept building list with its action panel shown.
  void buildingButtonClick();
  void employeeButtonClick();
  void helpActionExecute();
  void exitActionExecute();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void openLookupList(LookupTable table);
};

// Creates the hub, enables 員工管理 only for an employee allowed to manage
// employees, shows it modally and frees it.
void runSettingForm(QWidget* owner, ClientSession& session, TBuildingListForm* buildingList,
                    EmployeeListOpener openEmployeeList);
