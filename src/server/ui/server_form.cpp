/*
 * Runs the server program's main window. The constructor builds the actions, buttons, log, login
 * grid, tray icon and a single-shot nightly timer. Each show posts FormShow, which opens the
 * database and refuses to start on failure or when the database is shared. It then follows the log
 * and the logins, prepares the stored data (which may start the server), runs the daily backup and
 * arms the nightly timer. Log lines and login changes come from other threads and are posted to
 * the window's thread. Closing or destruction runs shutDown, which stops the timer, the server and
 * the listeners, writes the exit backup, then commits and closes the database; the flags make
 * every repeat of these steps return at once.
 */
#include "server/ui/server_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <ctime>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/big5.h"
#include "server/api/server_thread.h"
#include "server/api/tolvar_server_api.h"
#include "server/backup/ui/server_backups.h"
#include "server/database/nightly_schedule.h"
#include "server/database/stored_data_startup.h"
#include "server/database/stored_settings.h"
#include "server/database/tolvar_database.h"
#include "server/handlers/session/handler_context.h"
#include "server/handlers/session/server_log.h"
#include "server/handlers/session/session_registry.h"
#include "server/ui/host_addresses.h"
#include "server/ui/server_messages.h"
#include "server/ui/server_setup_form.h"
#include "shared/protocol/protocol.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/ui/row_grid.h"

namespace {

const QString productTitle = QStringLiteral("Kestrelon 伺服器");

const QString hintLine = QStringLiteral("你現在可以按 [伺服器設定] 鈕設定和開始伺服器.");

// For example, clientsLine(5) gives the sentence saying that at most 5 clients can be connected at
// the same time.
QString clientsLine(int clients) {
  return QStringLiteral("最多支援 ") + QString::number(clients) + QStringLiteral(" 個客戶端同一時間連線.");
}

struct LoginColumn {
  const char* title;
  int width;
};
// Column 0 keeps the employee's oid, one pixel wide.
const LoginColumn loginColumns[] = {{"ID", 1}, {"登入時間", 200}, {"員工", 350}, {"IP", 150}};
// Row height in pixels, handed to setUpRowGrid for every row of the login grid.
constexpr int loginRowHeight = 30;

}  // namespace

// The login registry and the log are taken from the handler context once, and the window uses
// these references for its whole life.
TServerForm::TServerForm(const Parts& parts, QWidget* parent)
    : QMainWindow(parent),
      database_(parts.database),
      server_(parts.server),
      backups_(parts.backups),
      handlers_(parts.handlers),
      logins_(parts.handlers.logins),
      serverLog_(parts.handlers.log) {
  // The title carries the protocol version; setUpTray copies it into the tray tooltip, so it must
  // be set before the tray is made.
  setWindowTitle(productTitle + QStringLiteral(" V.") + QString::number(protocolVersion));
  setFont(formFont(14, false));
  resize(1024, 700);
  // Actions come first, because buildWindow makes its buttons from them.
  buildActions();
  buildWindow();
  setUpTray();
  // Single shot: every firing rearms the timer with an interval computed afresh, in
  // backupTimerTimer.
  backupTimer.setTimerType(Qt::PreciseTimer);
  backupTimer.setSingleShot(true);
  connect(&backupTimer, &QTimer::timeout, this, &TServerForm::backupTimerTimer);
  setWindowState(windowState() | Qt::WindowMaximized);
}

TServerForm::~TServerForm() { shutDown(); }

void TServerForm::buildActions() {
  // Each action is also added to the window itself, so its shortcut works while the window is
  // active, whichever widget has the focus.
  auto make = [this](const QString& text, Qt::Key key, void (TServerForm::*handler)()) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  serverAction = make(QStringLiteral("伺服器設定 F2"), Qt::Key_F2, &TServerForm::serverActionExecute);
  databaseAction = make(QStringLiteral("資料庫維護 F3"), Qt::Key_F3, &TServerForm::databaseActionExecute);
  helpAction = make(QStringLiteral("說明 F1"), Qt::Key_F1, &TServerForm::helpActionExecute);
  closeAction = make(QStringLiteral("離開系統 F12"), Qt::Key_F12, &TServerForm::closeActionExecute);
}

void TServerForm::buildWindow() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);

  actionPanel = new QWidget(central);
  auto* panelLayout = new QVBoxLayout(actionPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  serverButton = actionButton(serverAction, actionPanel);
  databaseButton = actionButton(databaseAction, actionPanel);
  helpButton = actionButton(helpAction, actionPanel);
  closeButton = actionButton(closeAction, actionPanel);
  // Pairs each button with its action, so one loop can size, wire and lay out all four.
  const std::pair<QPushButton*, QAction*> bound[] = {
      {serverButton, serverAction}, {databaseButton, databaseAction}, {helpButton, helpAction}, {closeButton, closeAction}};
  for (auto [button, action] : bound) {
    button->setMinimumSize(140, 40);
    // Enter on the button that has the focus presses it, as Space does;
    // outside a dialog Qt does that only for auto-default buttons.
    button->setAutoDefault(true);
    // A button follows its action, so a disabled action cannot be clicked.
    connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  // Starts at zero; updateTotalLogin replaces the text whenever a row is added or removed.
  totalLogin = plainLabel(QStringLiteral("總登入: 0"), actionPanel);
  buttons->addWidget(totalLogin);
  panelLayout->addLayout(buttons);
  log = new QPlainTextEdit(actionPanel);
  log->setReadOnly(true);
  log->setFixedHeight(180);
  panelLayout->addWidget(log);
  column->addWidget(actionPanel);

  // One column for each entry of loginColumns; addLoginRow fills the cells in the same order.
  grid = new QTableWidget(0, static_cast<int>(std::size(loginColumns)), central);
  // Whole rows, read-only; Tab goes on to the buttons, the arrows move within the list.
  setUpRowGrid(*grid, loginRowHeight);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Without a minimum of 1 pixel, Qt's default minimum would make column 0 wider than the 1 set
  // for it.
  grid->horizontalHeader()->setMinimumSectionSize(1);
  for (int c = 0; c < grid->columnCount(); ++c) {
    grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(loginColumns[c].title)));
    grid->setColumnWidth(c, loginColumns[c].width);
  }
  // Stretch factor 1 gives the grid all the spare height below the fixed-height log.
  column->addWidget(grid, 1);
  setCentralWidget(central);
}

void TServerForm::setUpTray() {
  // With no tray, trayIcon stays null, and changeEvent then leaves a minimised window minimised
  // instead of hiding it.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  trayIcon = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
  trayIcon->setToolTip(windowTitle());
  // Activating the tray icon brings the window back, maximised and in front, and takes the icon
  // away again.
  connect(trayIcon, &QSystemTrayIcon::activated, this, [this] {
    trayIcon->hide();
    showMaximized();
    raise();
    activateWindow();
  });
}

void TServerForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimised, the window waits in the tray where there is one.
  if (event->type() == QEvent::WindowStateChange && trayIcon && isMinimized()) {
    trayIcon->show();
    // The hide is posted through a zero timer, so it runs from the event loop rather than inside
    // the state change being handled.
    QTimer::singleShot(0, this, &QWidget::hide);
  }
}

void TServerForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Start-up shows boxes of its own; it runs once the window is on screen.
  QTimer::singleShot(0, this, &TServerForm::FormShow);
}

void TServerForm::FormShow() {
  // Every later show, such as a return from the tray, posts this again; these flags make it return
  // at once.
  if (databaseOpen_ || startUpFailed_) return;
  if (!database_.open(databaseName)) {
    refuseStart(database_.writtenByNewerVersion() ? serverMessage::databaseFromNewerVersion
                                                  : serverMessage::databaseOpenFailed);
    return;
  }
  // A count of two or more means another user holds the database besides this window, so it is
  // closed again before the refusal.
  if (database_.userCount() >= 2) {
    database_.close();
    refuseStart(serverMessage::databaseInUse);
    return;
  }
  databaseOpen_ = true;
  serverStarted_ = false;
  // Following starts before prepareData, so the lines it appends reach the window.
  followLogAndLogins();
  // On false, prepareData has already shown its message and closed the window.
  if (!prepareData()) return;
  backups_.removeLeftovers();
  backups_.dailyBackup(this);
  armNightlyTimer();
  // The keyboard is the operator's from the start. A window manager would
  // give it; on a bare X server nothing did, and F2 went nowhere until the
  // window was clicked.
  activateWindow();
}

bool TServerForm::prepareData() {
  StoredDataAtStart start;
  try {
    start = prepareStoredData(database_);
  } catch (const std::exception& error) {
    std::cerr << "start-up: the stored data could not be prepared: " << error.what() << std::endl;
    database_.close();
    // Cleared before the refusal, so closing neither backs up nor commits a database that is
    // already closed.
    databaseOpen_ = false;
    refuseStart(serverMessage::databaseOpenFailed);
    return false;
  }
  handlers_.setListPageSize(start.settings.maxCount);
  port_ = start.settings.port;
  clients_ = start.settings.maxClient;
  if (start.newDatabase) {
    const QString firstSteps = workingFolder() + QStringLiteral("/help/index.htm");
    if (QFileInfo::exists(firstSteps)) QDesktopServices::openUrl(QUrl::fromLocalFile(firstSteps));
  }
  appendLog(clientsLine(clients_));
  // A new database always starts and also shows the hint; an existing one with autoStart starts
  // without the hint; without autoStart it shows the hint and does not start.
  const bool startNow = start.newDatabase || start.settings.autoStart;
  if (!startNow || start.newDatabase) appendLog(hintLine);
  if (startNow) startServer();
  return true;
}

void TServerForm::refuseStart(const QString& message) {
  startUpFailed_ = true;
  // The flag is set first, so a FormShow posted by a later show does nothing while the box is up
  // or after it.
  showInfo(message, this);
  close();
}

void TServerForm::startServer() {
  if (serverStarted_) return;
  serverStarted_ = true;
  // Port 8080, for example, gives "localhost:8080".
  const std::string address = "localhost:" + std::to_string(port_);
  // A new thread object is made for each attempt; a failed attempt drops it, so serverThread_ is
  // set only while serving.
  serverThread_ = std::make_unique<ServerThread>(server_, database_, clients_);
  if (!serverThread_->start(address)) {
    // Nothing serves: the operator may choose another port and start again.
    serverThread_.reset();
    serverStarted_ = false;
    appendLog(serverMessage::portNotOpened(port_));
    return;
  }
  // Told only once the port is open: the addresses then reach this server.
  appendLog(serverMessage::serverOpened);
  appendLog(QString::fromStdString(hostAddressList()));
  // Command 0 of this very server sends the client program.
  appendLog(serverMessage::clientDownload(QString::fromStdString(clientDownloadAddress(server_.port()))));
}

void TServerForm::armNightlyTimer() {
  // The delay is computed from the current time at each arming, never carried over from the
  // previous night.
  backupTimer.setInterval(untilNightlyJob(std::time(nullptr)));
  backupTimer.start();
}

void TServerForm::backupTimerTimer() {
  // Each night is timed afresh, so days of 23 or 25 hours keep it past midnight.
  armNightlyTimer();
  backups_.dailyBackup(this);
  // Old messages are removed and committed as one step; any failure is rolled back and only
  // logged, and the timer is already armed for the next night.
  try {
    removeMessagesBefore(database_, oldestMessageKept(std::time(nullptr)));
    database_.commit();
  } catch (const std::exception& error) {
    database_.rollback();
    appendLog(QStringLiteral("清除舊信息失敗: ") + QString::fromLocal8Bit(error.what()));
  }
}

void TServerForm::serverActionExecute() {
  TServerSetupForm setup(this);
  // Starting is offered only while no server runs, so the storeAndStart result cannot come back
  // while one is running.
  setup.startAction->setEnabled(!serverStarted_);
  try {
    if (std::optional<ServerSetup> stored = loadStoredSettings(database_)) setup.loadSettings(*stored);
    // port_ becomes the stored port as the dialog shows it, or 0 when there is none, so the
    // comparison after the dialog closes sees an edit of the port.
    port_ = setup.typedPort();
  } catch (const std::exception& error) {
    appendLog(QStringLiteral("讀取伺服器設定失敗: ") + QString::fromLocal8Bit(error.what()));
    return;
  }
  const int result = execModal(setup);
  // Cancel stores nothing and leaves port_ at the stored value.
  if (result == ModalResult::cancel) return;
  if (!storeSettingsFrom(setup)) return;
  const int newPort = setup.typedPort();
  // A running server keeps its port. With 8080 in use and 9090 typed, the box says a restart is
  // needed; port_ becomes 9090, but serving goes on at 8080.
  if (newPort != port_ && serverStarted_)
    showInfo(serverMessage::portChangeNeedsRestart, this);
  port_ = newPort;
  if (result == ModalResult::storeAndStart) startServer();
}

bool TServerForm::storeSettingsFrom(const TServerSetupForm& setup) {
  try {
    // The dialog checked the values before it closed; a refusal here stores nothing.
    const SettingsChange change =
        changeStoredSettings(database_, [&](ServerSetup& stored) { return setup.storeSettings(stored); });
    if (change.refused) return false;
    // When a record was stored, its page size takes effect for the handlers at once.
    if (change.stored) handlers_.setListPageSize(change.stored->maxCount);
    return true;
  } catch (const std::exception& error) {
    appendLog(QStringLiteral("儲存伺服器設定失敗: ") + QString::fromLocal8Bit(error.what()));
    return false;
  }
}

void TServerForm::databaseActionExecute() {
  // A restore run from the backup window stops the server through this callback.
  backups_.showBackupWindow(this, [this] { stopServer(); });
}

void TServerForm::helpActionExecute() {
  const QString page = workingFolder() + QStringLiteral("/server_help/index.htm");
  if (QFileInfo::exists(page)) QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void TServerForm::closeActionExecute() { close(); }

QString TServerForm::workingFolder() const {
  // With no root path, the help pages are looked for under the current directory.
  return database_.rootPath().empty() ? QDir::currentPath() : QString::fromStdString(database_.rootPath());
}

// Only the server log is written here; the window shows the line once the listener posts it back.
void TServerForm::appendLog(const QString& line) { serverLog_.append(line.toStdString()); }

void TServerForm::followLogAndLogins() {
  if (following_) return;
  following_ = true;
  // The listeners run on whichever thread logs or logs in; the window takes
  // the change on its own thread. Posted events keep their order.
  serverLog_.setListener([this](const std::string& line) {
    // The text is converted on the logging thread and copied into the posted call, so the caller's
    // string is not used after the listener returns.
    QMetaObject::invokeMethod(this, [this, text = QString::fromStdString(line)] { showLogLine(text); },
                              Qt::QueuedConnection);
  });
  logins_.setListener([this](const SessionChange& change) {
    // The change is copied into the posted call, because it is applied later on the window's
    // thread.
    QMetaObject::invokeMethod(this, [this, change] { showLoginChange(change); }, Qt::QueuedConnection);
  });
}

void TServerForm::stopFollowing() {
  if (!following_) return;
  following_ = false;
  // Waits for a listener call in progress, so none runs on after the window.
  serverLog_.setListener(nullptr);
  logins_.setListener(nullptr);
}

void TServerForm::showLogLine(const QString& line) {
  log->appendPlainText(line);
  emit logLineShown(line);
}

void TServerForm::showLoginChange(const SessionChange& change) {
  // Every kind other than Added is treated as a removal of that session's row.
  if (change.kind == SessionChange::Added) addLoginRow(change.row);
  else removeLoginRow(change.row.session);
}

void TServerForm::addLoginRow(const LoginRow& row) {
  const int at = grid->rowCount();
  grid->insertRow(at);
  // The cells follow loginColumns: the employee's oid, the login time, the name converted from
  // Big5 to UTF-8, and the peer address.
  const QString cells[] = {QString::number(row.employee), QString::fromStdString(row.loginTime),
                           QString::fromStdString(big5ToUtf8(row.name)), QString::fromStdString(row.peer)};
  for (int c = 0; c < grid->columnCount(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    // The session id is stored on every cell; removeLoginRow reads it back from column 0.
    item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(row.session));
    grid->setItem(at, c, item);
  }
  updateTotalLogin();
}

void TServerForm::removeLoginRow(uint64_t session) {
  for (int at = 0; at < grid->rowCount(); ++at) {
    // Only the first matching row is removed; an unknown session leaves the grid as it is, and the
    // total is still refreshed.
    if (grid->item(at, 0)->data(Qt::UserRole).toULongLong() == session) {
      grid->removeRow(at);
      break;
    }
  }
  updateTotalLogin();
}

void TServerForm::updateTotalLogin() {
  // The total is the number of rows in the grid, which is one per logged-in session.
  totalLogin->setText(QString::fromStdString(totalLoginText(static_cast<std::size_t>(grid->rowCount()))));
}

void TServerForm::closeEvent(QCloseEvent* event) {
  // The window is hidden and the actions disabled first, so no shortcut or button can start
  // anything while the exit backup and the database close run.
  if (databaseOpen_) {
    hide();
    for (QAction* action : {serverAction, databaseAction, helpAction, closeAction}) action->setEnabled(false);
    shutDown();
  }
  if (trayIcon) trayIcon->hide();
  // The close is always accepted; once the database is closed, nothing is left to refuse it.
  event->accept();
}

void TServerForm::stopServer() {
  // Without a thread, nothing is serving and nothing needs to stop.
  if (!serverThread_) return;
  serverThread_->stop();
  serverThread_.reset();
}

void TServerForm::shutDown() {
  // The timer is stopped first, so the nightly job cannot start while the exit backup runs.
  backupTimer.stop();
  // No client may change the database while it is copied and closed.
  stopServer();
  stopFollowing();
  // The destructor calls this again after closeEvent has done so; with the database already
  // closed, it returns here.
  if (!databaseOpen_) return;
  backups_.backupOnExit(this);
  // Pending changes are committed before the database is closed.
  database_.commit();
  database_.close();
  databaseOpen_ = false;
}
