#pragma once
// An agency's office for the end-to-end test: KestrelonServer in one
// temporary folder on a port the system chooses, KestrelonClient in another
// with an address file pointing at it, drawing on a virtual X server, and a
// second employee's connection through the protocol. The server's database
// file is read by the test directly, read-only.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "child_program.h"
#include "shared/records/records.h"
#include "shared/wire/list_rows.h"
#include "stored_rows.h"
#include "support/temp_folder.h"
#include "support/test_client.h"
#include "virtual_screen.h"

namespace e2e {

// Waits are longer in the sanitizer build, whose programs run several times
// slower.
std::chrono::milliseconds patience(std::chrono::seconds normal);

// Ends the test process (and with it every program it started) when the
// test has not finished in time.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit);
  ~Watchdog();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

// A program's standard output once it ends (empty when it does not end in
// 30 seconds).
std::string runForOutput(const QString& program, const QStringList& arguments);
// The text of a PDF file as pdftotext reads it (UTF-8); empty when there is none.
std::string pdfText(const std::filesystem::path& file);

class AgencyOffice : public ::testing::Test {
 protected:
  // A test that needs no virtual screen (the server without one, the
  // protocol, the database file) says so, and runs where Xvfb is missing.
  virtual bool drawsOnScreen() const { return true; }
  // The size of the virtual screen.
  virtual QSize screenSize() const { return VirtualScreen::roomySize; }

  void SetUp() override;
  void TearDown() override;

  // The server program, started on a database made as a first run makes
  // it, with settings for any free port.
  void startServer();
  // The same on a free port kept in its settings, so that the server started
  // again with runServer() serves where the client looks for it.
  void startServerOnKeptPort();
  // The server program without a screen again, on its database as it is;
  // the administrator's protocol connection logged in anew.
  void runServer();
  // The server program stops as an operator stops it, and is not started
  // again yet.
  void stopServer();
  // The server program drawing on the virtual screen, as on a server machine
  // with a screen of its own, on a database made as a first run makes it
  // with its settings on this port. It may not serve yet when this returns.
  void startServerOnScreen(int settingsPort);
  // The server program on the screen again, on its database as it is.
  void runServerOnScreen();
  // The client program in its own folder, with clientLogin.cfg naming the
  // server's port.
  void startClient();
  // Adds a record through the protocol as the administrator; its oid.
  template <class Record>
  int32_t addThroughServer(const char* table, const Record& record);
  // Logs the administrator's protocol connection out once the seeding is done.
  void endSeeding();
  // What an administrator keeps under 進階設定 before anyone adds a
  // property: a row in each lookup list and a building in a district.
  void keepLookupLists();
  // A flat of the kept building, on the kept lookup rows.
  Property flatInKeptBuilding(const char* floor, const char* unit, int16_t area, int16_t realArea) const;
  // Adds the flat with its contacts and events through the protocol as the
  // administrator; its oid, 0 when refused.
  int32_t addPropertyThroughServer(const Property& flat, const std::vector<Contact>& contacts = {},
                                   const std::vector<Event>& events = {});
  // Adds a deal ("History" or "Rent" turn the property, "HistoryAdd" or
  // "RentAdd" only add) on its property's stored version; its oid, 0 when refused.
  template <class Deal>
  int32_t addDealThroughServer(testserver::TestClient& as, const char* table, const Deal& deal);

  // Logs in to the client as the administrator (ADMIN / QARVO, typed) and
  // waits for the main window.
  XWindow logInAsAdministrator();
  // The same as another employee (an id and password in ASCII).
  XWindow logInAs(const QString& id, const QString& password);
  // Once the seeding is done: the client started, the administrator logged
  // in, and the flat the results start on opened with F3 (更改). On a
  // failure, windows not found are empty.
  struct EditorOpened {
    XWindow mainWindow, editor;
  };
  EditorOpened openEditorAsAdministrator();
  // Waits until the window has the keyboard, as a window should once it
  // opens or once a box shown over it has closed.
  bool keyboardIn(const XWindow& window);

  // A window of the client, found by its title and more.
  XWindow waitForWindow(const QString& titlePattern, const std::function<bool(const XWindow&)>& test = {});
  // Focuses the window, then sends the keys or the text.
  void keys(const XWindow& window, const QString& keys);
  void typeInto(const XWindow& window, const QString& text);
  // Clicks into a box, selects what it holds and types the text over it.
  void typeOver(const XWindow& window, int x, int y, const QString& text);
  // A picture for the README when KESTRELON_E2E_SHOTS names a folder.
  void shot(const XWindow& window, const char* name);
  // 列印 in a print preview, on the printer "PDF 檔案", into a file of the
  // walk's folder; its text once it holds `expected`.
  std::string printToPdf(const XWindow& preview, const char* name, const std::string& expected);
  // Answers a save dialog by typing the whole file name.
  void saveAs(const QString& dialogTitle, const std::filesystem::path& file);
  // The ids of the employees online, as a list reply of "EmpMsg" names them.
  std::vector<std::string> employeesOnline(testserver::TestClient& as);
  // The messages of the connection's employee sent today, as its list shows them.
  std::vector<MessageListRow> messagesOf(testserver::TestClient& as);

  std::unique_ptr<TempFolder> root;
  std::filesystem::path serverFolder, clientFolder;
  std::unique_ptr<VirtualScreen> screen;
  std::unique_ptr<ChildProgram> server, client;
  int port = 0;
  std::unique_ptr<StoredRows> stored;
  std::unique_ptr<testserver::TestClient> admin;
  // The rows keepLookupLists adds.
  static constexpr const char* buildingName = "海景花園";
  int32_t buildingOid = 0;
  int32_t categoryOid = 0, typeOid = 0, directionOid = 0, detailOid = 0;

 private:
  void makeServerDatabase(int settingsPort);
  // The server program without a screen, once it has tried to open its port;
  // `port` is the one its log names.
  void launchServer();
  // A program's environment for drawing on the virtual screen.
  QProcessEnvironment onScreenEnvironment() const;
  template <class Table>
  int32_t addLookup(const char* table, const char* utf8Name);

  std::unique_ptr<Watchdog> watchdog_;
};

}  // namespace e2e
