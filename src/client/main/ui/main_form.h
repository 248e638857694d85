#pragma once
// The client's main window: the session's owner and the frame every other
// client window hangs off. From top to bottom: the action panel, the criteria
// panel of the property search, the paging panel with the employee/date
// search, and the result grid (with the hidden selection grid).
//
// It runs the login loop when first shown, polls for new messages, ends an
// idle session, reconnects, changes the password and logs out on closing.
// The search, the grid, the property actions and the windows behind the
// buttons are filled in by their own files (main_form_*.cpp), each one
// concern.
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

#include "client/search/property_condition.h"
#include "client/search/property_grid_rows.h"
#include "client/search/result_paging.h"
#include "client/search/selected_rows.h"
#include "client/session/client_platform.h"
#include "client/session/client_session.h"
#include "client/staff/ui/employee_list_form.h"
#include "client/main/ui/typing_pause.h"
#include "client/ui/client_help.h"
#include "db/reference.h"
#include "shared/records/records.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QShowEvent;
class QTableWidget;
class QWidget;
class TBuildingListForm;
class TEmpMsgListForm;
class TEmployeeLoginForm;
class PropertyCriteriaPanel;
class PropertyGrid;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int normalInterval = 30'000;
  static constexpr int messageListInterval = 5'000;

  // workingFolder: absolute; the address file, help pages and the updater
  // are found there.
  TMainForm(const std::string& workingFolder, ClientPlatform platform, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The session every window that talks to the server is given; it holds
  // the client-wide values (currentEmployee, employeeName, printHeading,
  // serverAddress, workingFolder) and idleTime.
  ClientSession session;
  ClientPlatform platform;

  // Action panel.
  QWidget* actionPanel;
  QAction* insertAction;
  QAction* updateAction;
  QAction* deleteAction;
  QAction* printAction;
  QAction* exitAction;
  QAction* helpAction;
  QAction* previousAction;
  QAction* nextAction;
  QAction* searchBuildingAction;
  QPushButton* insertButton;
  QPushButton* updateButton;
  QPushButton* deleteButton;
  QPushButton* printButton;
  QPushButton* historyButton;
  QPushButton* rentButton;
  QPushButton* settingButton;
  QPushButton* empMsgButton;
  QPushButton* passwordButton;
  QPushButton* reconnectButton;
  QPushButton* helpButton;
  QPushButton* exitButton;

  // Criteria panel: empty here; the property search puts its controls into
  // criteriaLayout.
  QWidget* criteriaPanel;
  QGridLayout* criteriaLayout;

  // Paging panel.
  QWidget* pagingPanel;
  QLabel* totalRecord;
  QLabel* displayRecord;
  QLabel* selectRow;
  QLabel* employee;
  QLabel* selLabel;
  QPushButton* previousButton;
  QPushButton* nextButton;
  QDateTimeEdit* updateFrom;
  QDateTimeEdit* updateTo;
  QComboBox* updateEmployee;
  QPushButton* queryEmployeeButton;
  QCheckBox* copyInsert;

  // Result grid and the hidden selection grid; their columns are set by
  // setUpGrids().
  QTableWidget* grid;
  QTableWidget* selGrid;

  QTimer Timer1;
  // The new-message notice when the agent was typing at the tick: it shows
  // once the typing has paused.
  QTimer newMessageNotice;

  // Lookup rows behind the combo boxes: entry i is combo item i+1 (item 0 is
  // "所有"). Filled by loadLookupLists().
  dbArray<dbReference<Category>> categoryRefs;
  dbArray<dbReference<Type>> typeRefs;
  dbArray<dbReference<Direction>> directionRefs;
  dbArray<dbReference<Detail>> detailRefs;
  dbArray<dbReference<District>> districtRefs;
  dbArray<dbReference<Employee>> employeeRefs;

  // Paging state of the result grid.
  // offset(), byEmployee() (which search the paging repeats), the labels.
  ResultPaging paging;
  // The rows the user picked with the right button; selGrid shows them.
  SelectedRows selection;
  // The criteria panel's controls (category, district, type, direction,
  // detail, building, the number boxes, areaType, sortBy, queryButton,
  // clearButton ...), placed in criteriaLayout.
  PropertyCriteriaPanel* criteria = nullptr;
  // What makes grid and selGrid the property grids: columns, colours, the
  // user's clicks and keys.
  PropertyGrid* resultGrid = nullptr;
  PropertyGrid* selectionGrid = nullptr;

  // True while the next report of new messages may be announced.
  bool notifyNewMessages = false;
  // The message list while it is open.
  TEmpMsgListForm* empMsgListForm = nullptr;
  // The building list kept for the session (editor, F7 picker, settings hub).
  TBuildingListForm* buildingListForm = nullptr;
  // Opens the employee list modally (the settings hub's 員工管理).
  std::function<void(QWidget* owner, ClientSession& session)> employeeListOpener = runEmployeeList;

  // Session upkeep (main_form.cpp, main_form_login.cpp).
  void FormShow();
  void Timer1Timer();
  void reconnectButtonClick();
  void passwordActionExecute();
  void empMsgButtonClick();
  void helpActionExecute();
  void exitActionExecute();

  // The property search (main_form_search.cpp).
  void queryProperties();
  void queryPropertiesByEmployee();
  void loadLookupLists();
  void queryButtonClick();
  void queryEmployeeButtonClick();
  void clearButtonClick();
  // The criteria as chosen: the boxes' texts and the oids behind the lists.
  PropertyCriteria chosenCriteria() const;

  // The result grid, paging, the building picker, printing (main_form_grid.cpp).
  void setUpGrids();
  void previousActionExecute();
  void nextActionExecute();
  void searchBuildingActionExecute();
  void printActionExecute();
  // A right click on a data row selects it, or unselects it.
  void toggleSelection(int row);
  // A click on a column header sorts by it and runs the criteria search.
  void sortByHeader(int column);
  // For the property actions, after a change or a delete: the grid row and
  // its selected copy get the new texts, or the selection drops the
  // property, so printing the selection never prints stale rows.
  void propertyChanged(int row, const PropertyRow& texts);
  void propertyDeleted(const std::string& oid);

  // Adding, changing and deleting properties (main_form_property_actions.cpp).
  void insertActionExecute();
  void updateActionExecute();
  void deleteActionExecute();

  // The windows behind the buttons (main_form_windows.cpp).
  void historyButtonClick();
  void rentButtonClick();
  void settingButtonClick();
  void createBuildingList();
  void freeBuildingList();

  // The message list (main_form_messages.cpp): shows it modally and frees it;
  // while it is open the timer asks it to query again.
  void showMessageList();
  void refreshMessageList();

  // Enables the actions and buttons for the logged-in employee's permission mask.
  void enableByPermissions();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildActionPanel();
  void setUpCriteria();
  // Fills the grid, the count labels and the paging actions from a reply;
  // nothing (a failed exchange) shows an empty result with paging off.
  void showPropertyPage(const std::optional<PropertyPage>& page);
  void showSelection();
  // Runs the search of the current kind again at the current offset.
  void repeatSearch();
  void buildPagingPanel();
  void setCaption();
  void setActionsEnabled(bool enabled);
  // One login attempt with the dialog's values: the session is open, the
  // dialog is to show again, or the window closes (a refused version).
  enum class LoginPass { Open, Again, Closed };
  LoginPass loginPass(TEmployeeLoginForm& dialog);
  void startSession();
  // The server refuses this version: start the updater or say so, then close.
  void refuseVersion();
  void reportLostConnection();
  void sessionResumed();
  void endIdleSession();
  void closeIdleSession();
  bool mayResumeSession() const;
  void setHighlighted(bool highlighted);
  // Shows the new-message notice now, or later when the agent is typing.
  void announceNewMessages();

  // The windows this one opens find their help pages with its platform.
  ScopedClientHelp help_;
  TypingPause* typingPause_;
  int32_t newMessageCount_ = 0;
  bool shownOnce_ = false;
  bool sessionStarted_ = false;
  bool inTick_ = false;
  bool idleClosePosted_ = false;
  // Logged out by the idle limit, and not logged in again since.
  bool idleLoggedOut_ = false;
};
