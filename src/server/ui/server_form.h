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
class ServerThread;
class TServerSetupForm;
class TolvarServerApi;
class tolvarDatabase;

class TServerForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int protocolVersion = 30;
  static constexpr const char* databaseName = "Kestrelon";

  // The database the window opens, the server it starts on it, and the
  // backups it runs; all outlive the window.
  TServerForm(tolvarDatabase& database, TolvarServerApi& server, ServerBackups& backups,
              QWidget* parent = nullptr);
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

  // The login list, on the window's thread.
  void addLoginRow(int oid, const QString& loginTime, const QString& name, const QString& peer);
  void removeLoginRow(int oid);
  void appendLog(const QString& line);

  bool databaseOpen() const { return databaseOpen_; }
  bool serverStarted() const { return serverStarted_; }
  // True when start-up ended in a refusal (the window then closes).
  bool startUpFailed() const { return startUpFailed_; }
  int port() const { return port_; }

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
  void updateTotalLogin();
  // Stops serving, writes the on-exit backup and closes the database.
  void shutDown();
  QString workingFolder() const;

  tolvarDatabase& database_;
  TolvarServerApi& server_;
  ServerBackups& backups_;
  std::unique_ptr<ServerThread> serverThread_;
  int port_ = 0;
  int clients_ = 0;
  bool serverStarted_ = false;
  bool databaseOpen_ = false;
  bool startUpFailed_ = false;
};
