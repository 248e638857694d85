/*
 * Builds the main window's widgets and wires them together: the actions with their keys and
 * buttons, the paging panel with the employee/date search, the two grids, the two timers and the
 * session's loss, resume and resume-check callbacks. The constructor has to build the action panel
 * before the paging panel, because the paging buttons are bound to actions made there. It also
 * sets the session's working folder before setCaption looks for the help page in it. Behaviour
 * lives in the actions: a bound button only triggers its action and mirrors its enabled state.
 * Enabling code therefore touches the actions plus the six plain buttons. The first show queues
 * FormShow, and closing stops both timers before logging out.
 */
#include "client/main/ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/session/help_page.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/form_building.h"
#include "shared/ui/date_picker.h"
#include "shared/ui/widest_value.h"

namespace {

// The product's titles: with the help pages installed the current edition
// and its protocol version, otherwise the older edition.
const QString productTitle = QStringLiteral("Kestrelon 地產盤源管理系統");

// Panel buttons take no focus, so a click leaves the keyboard focus where it was, for example in
// the grid or a criteria box.
QPushButton* panelButton(const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setFont(buttonFont());
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// A button that triggers the action and follows its enabled state.
QPushButton* boundButton(QAction* action, QWidget* parent) {
  // The caption is the action's text, so the key hint such as "F2" also shows on the button.
  QPushButton* button = panelButton(action->text(), parent);
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  // This connection only covers later changes, because enabledChanged fires only when the state
  // changes; the next line copies the state the action has now.
  QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
  button->setEnabled(action->isEnabled());
  return button;
}

}  // namespace

TMainForm::TMainForm(const std::string& workingFolder, ClientPlatform clientPlatform, QWidget* parent)
    : QMainWindow(parent), platform(std::move(clientPlatform)), help_(platform, workingFolder) {
  session.workingFolder = workingFolder;
  // The callbacks are installed before anything else touches the session; each one calls back into
  // this window.
  session.setLossHandler([this] { reportLostConnection(); });
  session.setResumeHandler([this] { sessionResumed(); });
  session.setResumeCheck([this] { return mayResumeSession(); });
  setFont(formFont(16, false));

  auto* central = new QWidget(this);
  central->setAutoFillBackground(true);
  setCentralWidget(central);
  // This must come before buildPagingPanel, which binds its previous and next buttons to actions
  // created here.
  buildActionPanel();
  criteriaPanel = new QWidget(central);
  criteriaLayout = new QGridLayout(criteriaPanel);
  criteriaLayout->setContentsMargins(4, 2, 4, 2);
  buildPagingPanel();
  grid = new QTableWidget(central);
  selGrid = new QTableWidget(central);
  // The selection grid holds the right-clicked rows and stays hidden; printing uses it instead of
  // grid whenever the selection is not empty.
  selGrid->hide();

  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(actionPanel);
  layout->addWidget(criteriaPanel);
  layout->addWidget(pagingPanel);
  // Stretch factor 1 gives the result grid all the height the panels above it leave.
  layout->addWidget(grid, 1);
  layout->addWidget(selGrid);

  // normalInterval is 30,000 ms, so Timer1Timer runs every 30 seconds.
  Timer1.setInterval(normalInterval);
  connect(&Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
  typingPause_ = new TypingPause(this);
  // Single shot: each start of this timer yields at most one announceNewMessages call.
  newMessageNotice.setSingleShot(true);
  connect(&newMessageNotice, &QTimer::timeout, this, &TMainForm::announceNewMessages);

  // These run only after every panel and both grids exist, because they place controls in
  // criteriaLayout and set up grid, selGrid and selLabel.
  setUpCriteria();
  setUpGrids();
  // setCaption reads session.workingFolder, which is set at the top of the constructor.
  setCaption();
  // This size is what the window returns to when it is no longer maximized.
  resize(1024, 740);
  setWindowState(Qt::WindowMaximized);
  session.idleTime = 0;
}

TMainForm::~TMainForm() = default;

void TMainForm::buildActionPanel() {
  // Parented to centralWidget(), so this relies on setCentralWidget having run first.
  actionPanel = new QWidget(centralWidget());
  auto action = [this](const QString& text, const QKeySequence& key) {
    auto* created = new QAction(text, this);
    // An empty key sequence sets no shortcut, so 刪除 can only be reached through its button.
    if (!key.isEmpty()) created->setShortcut(key);
    // Adding the action to the window makes its shortcut work anywhere in it, even though the
    // buttons never take focus.
    addAction(created);
    return created;
  };
  insertAction = action(QStringLiteral("加入 F2"), Qt::Key_F2);
  updateAction = action(QStringLiteral("更改 F3"), Qt::Key_F3);
  deleteAction = action(QStringLiteral("刪除"), QKeySequence());
  printAction = action(QStringLiteral("列印 F11"), Qt::Key_F11);
  exitAction = action(QStringLiteral("離開 F12"), Qt::Key_F12);
  helpAction = action(QStringLiteral("說明 F1"), Qt::Key_F1);
  // The previous and next actions get their buttons in the paging panel, not in this one.
  previousAction = action(QStringLiteral("上頁 F5"), Qt::Key_F5);
  nextAction = action(QStringLiteral("下頁 F6"), Qt::Key_F6);
  // No button is made for this action; it is reached through F7 only.
  searchBuildingAction = action(QStringLiteral("F7"), Qt::Key_F7);

  connect(insertAction, &QAction::triggered, this, &TMainForm::insertActionExecute);
  connect(updateAction, &QAction::triggered, this, &TMainForm::updateActionExecute);
  connect(deleteAction, &QAction::triggered, this, &TMainForm::deleteActionExecute);
  connect(printAction, &QAction::triggered, this, &TMainForm::printActionExecute);
  connect(exitAction, &QAction::triggered, this, &TMainForm::exitActionExecute);
  connect(helpAction, &QAction::triggered, this, &TMainForm::helpActionExecute);
  connect(previousAction, &QAction::triggered, this, &TMainForm::previousActionExecute);
  connect(nextAction, &QAction::triggered, this, &TMainForm::nextActionExecute);
  connect(searchBuildingAction, &QAction::triggered, this, &TMainForm::searchBuildingActionExecute);

  insertButton = boundButton(insertAction, actionPanel);
  updateButton = boundButton(updateAction, actionPanel);
  deleteButton = boundButton(deleteAction, actionPanel);
  printButton = boundButton(printAction, actionPanel);
  // These six plain buttons have no action, so setActionsEnabled and enableByPermissions enable
  // them directly.
  historyButton = panelButton(QStringLiteral("成交記錄"), actionPanel);
  rentButton = panelButton(QStringLiteral("出租記錄"), actionPanel);
  settingButton = panelButton(QStringLiteral("進階設定"), actionPanel);
  empMsgButton = panelButton(QStringLiteral("員工信息"), actionPanel);
  passwordButton = panelButton(QStringLiteral("更改密碼"), actionPanel);
  reconnectButton = panelButton(QStringLiteral("重新連線"), actionPanel);
  helpButton = boundButton(helpAction, actionPanel);
  exitButton = boundButton(exitAction, actionPanel);
  connect(historyButton, &QPushButton::clicked, this, &TMainForm::historyButtonClick);
  connect(rentButton, &QPushButton::clicked, this, &TMainForm::rentButtonClick);
  connect(settingButton, &QPushButton::clicked, this, &TMainForm::settingButtonClick);
  connect(empMsgButton, &QPushButton::clicked, this, &TMainForm::empMsgButtonClick);
  connect(passwordButton, &QPushButton::clicked, this, &TMainForm::passwordActionExecute);
  connect(reconnectButton, &QPushButton::clicked, this, &TMainForm::reconnectButtonClick);

  auto* row = new QHBoxLayout(actionPanel);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(2);  // twelve buttons within a 1024-pixel screen
  // The list order is the left-to-right order of the buttons; the stretch after them keeps the row
  // packed to the left.
  for (QPushButton* button : {insertButton, updateButton, deleteButton, printButton, historyButton, rentButton,
                              settingButton, empMsgButton, passwordButton, reconnectButton, helpButton, exitButton})
    row->addWidget(button);
  row->addStretch();
}

void TMainForm::buildPagingPanel() {
  pagingPanel = new QWidget(centralWidget());
  // The labels start empty and are filled later: selLabel by setUpGrids, the counts by the result
  // display.
  totalRecord = plainLabel(QString(), pagingPanel);
  displayRecord = plainLabel(QString(), pagingPanel);
  selectRow = plainLabel(QString(), pagingPanel);
  employee = plainLabel(QString(), pagingPanel);
  selLabel = plainLabel(QString(), pagingPanel);
  previousButton = boundButton(previousAction, pagingPanel);
  nextButton = boundButton(nextAction, pagingPanel);

  // The employee/date search: 30 days back from today 00:00:00 to today 23:59:59.
  const QDate today = QDate::currentDate();
  updateFrom = new DatePicker(pagingPanel);
  updateTo = new DatePicker(pagingPanel);
  // Set after the date-only format, which drops a time of day set before it.
  updateFrom->setDateTime(QDateTime(today, QTime(0, 0)).addSecs(-2'592'000));
  updateTo->setDateTime(QDateTime(today, QTime(23, 59, 59)));
  updateEmployee = new QComboBox(pagingPanel);
  // Filled after login: the list grows to its longest name then.
  updateEmployee->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  fitListToValue(*updateEmployee, QStringLiteral("陳大文"));
  // Item 0 stands for every employee; as with the other lookup lists, entry i of employeeRefs is
  // item i+1.
  updateEmployee->addItem(QStringLiteral("所有"));
  queryEmployeeButton = panelButton(QStringLiteral("查詢"), pagingPanel);
  // Reached with Tab after the employee list and pressed with Enter, so the
  // search runs from the keyboard as the criteria's 尋找 does.
  queryEmployeeButton->setFocusPolicy(Qt::StrongFocus);
  queryEmployeeButton->setAutoDefault(true);
  connect(queryEmployeeButton, &QPushButton::clicked, this, &TMainForm::queryEmployeeButtonClick);
  // insertActionExecute reads this box to decide whether a new property starts as a copy of the
  // current row.
  copyInsert = new QCheckBox(QStringLiteral("複製加入"), pagingPanel);

  // Two rows, so the whole panel fits a 1024-pixel screen: the result's
  // counts and paging above, the employee/date search below.
  auto* rows = new QVBoxLayout(pagingPanel);
  rows->setContentsMargins(4, 2, 4, 2);
  rows->setSpacing(2);
  auto* paging = new QHBoxLayout;
  paging->setSpacing(8);
  for (QWidget* widget : std::initializer_list<QWidget*>{totalRecord, displayRecord, selectRow, previousButton,
                                                         nextButton, selLabel})
    paging->addWidget(widget);
  paging->addStretch();
  paging->addWidget(employee);
  auto* changed = new QHBoxLayout;
  changed->setSpacing(4);
  for (QWidget* widget : std::initializer_list<QWidget*>{plainLabel(QStringLiteral("更改日期:"), pagingPanel), updateFrom,
                                                         plainLabel(QStringLiteral("至"), pagingPanel), updateTo,
                                                         plainLabel(QStringLiteral("更改員工:"), pagingPanel),
                                                         updateEmployee, queryEmployeeButton, copyInsert})
    changed->addWidget(widget);
  changed->addStretch();
  rows->addLayout(paging);
  rows->addLayout(changed);
}

void TMainForm::setCaption() {
  // The same index.htm that helpActionExecute opens decides which title the window shows.
  if (helpPageExists(session.workingFolder, "index.htm"))
    setWindowTitle(productTitle + QStringLiteral(" 2009 V.") + QString::number(::protocolVersion));
  else
    setWindowTitle(productTitle + QStringLiteral(" 2005"));
}

void TMainForm::setActionsEnabled(bool enabled) {
  // With false, every action goes off, including help and exit, and the six bound buttons follow
  // through enabledChanged.
  for (QAction* action : {insertAction, updateAction, deleteAction, printAction, exitAction, helpAction,
                          previousAction, nextAction, searchBuildingAction})
    action->setEnabled(enabled);
  for (QPushButton* button : {historyButton, rentButton, settingButton, empMsgButton, passwordButton, reconnectButton})
    button->setEnabled(enabled);
}

// 更改密碼, 員工信息 and 重新連線 are always there; update, paging, F7, help
// and exit too.
void TMainForm::enableByPermissions() {
  // Everything is switched on first; the lines below then switch off what the permission mask does
  // not allow.
  setActionsEnabled(true);
  insertAction->setEnabled(session.allows(permAddProperty));
  deleteAction->setEnabled(session.allows(permDeleteProperty));
  printAction->setEnabled(session.allows(permPrintProperty));
  // One permission, permDeals, governs both 成交記錄 and 出租記錄.
  historyButton->setEnabled(session.allows(permDeals));
  rentButton->setEnabled(session.allows(permDeals));
  settingButton->setEnabled(session.allows(permAdvancedSettings));
}

void TMainForm::helpActionExecute() {
  openHelpPage(platform, session.workingFolder, "index.htm");
}

void TMainForm::exitActionExecute() { close(); }

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The flag keeps any later show event from starting the login loop a second time.
  if (shownOnce_) return;
  shownOnce_ = true;
  // The login loop runs once the window is on the screen.
  QMetaObject::invokeMethod(this, &TMainForm::FormShow, Qt::QueuedConnection);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Both timers stop before logout, so no tick or notice runs against the closed session.
  Timer1.stop();
  newMessageNotice.stop();
  session.logout();
  // The building list is freed after logout and before the base class handles the close.
  freeBuildingList();
  QMainWindow::closeEvent(event);
}

void TMainForm::setHighlighted(bool highlighted) {
  QPalette colours = centralWidget()->palette();
  // 15780518 is blue-green-red: red 166, green 202, blue 240.
  colours.setColor(QPalette::Window, highlighted ? QColor(166, 202, 240) : palette().color(QPalette::Button));
  centralWidget()->setPalette(colours);
}
