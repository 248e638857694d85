#pragma once
// The server program's window: it opens the database, prepares the stored
// data, starts the server, shows the log and the employees logged in, runs
// the nightly job, and on closing stops the server and closes the database.
#include <QMainWindow>
#include <QTimer>

#include <memory>

class QAction;
class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSystemTrayIcon;
class QTableWidget;
class QWidget;
class ServerBackups;
class HandlerContext;
class ServerLog;
class ServerThread;
class SessionRegistry;
struct LoginRow;
struct SessionChange;
class TServerSetupForm;
class TolvarServerApi;
class tolvarDatabase;

class TServerForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* databaseName = "Kestrelon";

  // What the window works with; all of it outlives the window.
  struct Parts {
    tolvarDatabase& database;  // opened by the window
    TolvarServerApi& server;   // started by the window on that database
    ServerBackups& backups;
    HandlerContext& handlers;  // the login list, the log lines the window shows, the page size
  };

  explicit TServerForm(const Parts& parts, QWidget* parent = nullptr);
  ~TServerForm() override;

  QWidget* actionPanel;
  QAction* serverAction;
  QAction* databaseAction;
  QAction* helpAction;
  QAction* closeAction;
  QPushButton* serverButton;
  QPushButton* databaseButton;
  QPushButton* helpButton;
  QPushButton* closeButton;
  QLabel* totalLogin;
  QPlainTextEdit* log;
  QTableWidget* grid;
  QTimer backupTimer;
  QSystemTrayIcon* trayIcon = nullptr;  // only where the desktop has a tray

  // Start-up; does nothing once the database is open. Run once the window is shown.
  void FormShow();
  void serverActionExecute();
  void databaseActionExecute();
  void helpActionExecute();
  void closeActionExecute();
  // The nightly job: the daily backup and the clearing of old messages.
  void backupTimerTimer();
  // Starts serving on the window's port, once per run.
  void startServer();
  // Ends every connection and the server thread (before a restore, on closing).
  void stopServer();

  // Adds a line to the server's log; the window shows it.
  void appendLog(const QString& line);

  bool databaseOpen() const { return databaseOpen_; }
  bool serverStarted() const { return serverStarted_; }
  // True when start-up ended in a refusal (the window then closes).
  bool startUpFailed() const { return startUpFailed_; }
  int port() const { return port_; }

 signals:
  // A line the window has just added to its log.
  void logLineShown(const QString& line);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildActions();
  void buildWindow();
  void setUpTray();
  // Shows the message, then closes the window: the program ends.
  void refuseStart(const QString& message);
  // Reads or creates the settings and upgrades the stored data; false on failure.
  bool prepareData();
  // Writes the dialog's values into the settings row; false when nothing was stored.
  bool storeSettingsFrom(const TServerSetupForm& setup);
  void armNightlyTimer();
  // Shows the log and the login list from now on; the changes made on
  // worker threads reach the window on its own thread, in order.
  void followLogAndLogins();
  void stopFollowing();
  void showLogLine(const QString& line);
  void showLoginChange(const SessionChange& change);
  void addLoginRow(const LoginRow& row);
  void removeLoginRow(uint64_t session);
  void updateTotalLogin();
  // Stops serving, writes the on-exit backup and closes the database.
  void shutDown();
  QString workingFolder() const;

  tolvarDatabase& database_;
  TolvarServerApi& server_;
  ServerBackups& backups_;
  HandlerContext& handlers_;
  SessionRegistry& logins_;
  ServerLog& serverLog_;
  bool following_ = false;
  std::unique_ptr<ServerThread> serverThread_;
  int port_ = 0;
  int clients_ = 0;
  bool serverStarted_ = false;
  bool databaseOpen_ = false;
  bool startUpFailed_ = false;
};
