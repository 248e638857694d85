/*
 * Runs the end-to-end fixture around the real server and client programs. SetUp makes a temporary
 * root with server and client folders and a reader of the server's database file; it also starts a
 * watchdog thread, and a virtual X screen for tests that draw. The server's database is prepared
 * in-process, the server is started on it, and its port is read back from its log. An
 * administrator's protocol connection then seeds lookup rows, flats and deals, and endSeeding logs
 * it out before the client starts against clientLogin.cfg. The window helpers focus, click and
 * type through the screen, and checks read stored rows or pdftotext output; TearDown stops the
 * connection, client and server before dropping the screen, folders and watchdog.
 */
#include "agency_office.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "db/cursor.h"
#include "platform/big5.h"
#include "server/database/first_run.h"
#include "server/database/tolvar_database.h"
#include "shared/records/register_tables.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/list_rows.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"
#include "shared/wire/sub_record_wire.h"
#include "support/unused_port.h"

#ifndef KESTRELON_SERVER_PROGRAM
#error "KESTRELON_SERVER_PROGRAM names the built server"
#endif
#ifndef KESTRELON_CLIENT_PROGRAM
#error "KESTRELON_CLIENT_PROGRAM names the built client"
#endif

namespace e2e {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Multiplies every wait made through patience() and lengthens walkLimit when the build runs under
// AddressSanitizer.
constexpr int slowdown = 4;
#else
constexpr int slowdown = 1;
#endif

// The whole walk, sanitizer build included, stays well inside the test
// runner's limit of 300 s.
constexpr auto walkLimit = std::chrono::seconds(slowdown > 1 ? 270 : 150);

// QProcess wants an application object; the test has no window of its own.
void ensureCoreApplication() {
  // Qt allows one application object per process, so a later SetUp in the same run reuses the
  // first.
  if (QCoreApplication::instance() != nullptr) return;
  // Static because QCoreApplication keeps references to argc and argv, which must stay valid as
  // long as the object does.
  static int argc = 1;
  static char name[] = "e2e_tests";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);  // lives as long as the process
}

// Libraries outside ours that keep blocks to the end of the client program
// (the font configuration's and the desktop bus's caches, which Qt loads
// under X); the leak checker of the sanitizer build ignores them.
void writeLeakSuppressions(const std::filesystem::path& file) {
  // Rewritten on each call to onScreenEnvironment; each line makes LeakSanitizer ignore leaks
  // whose stack passes through that library.
  std::ofstream out(file);
  out << "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

// Whether the process itself listens on the TCP port, rather than another
// program that took the port first: a listening socket on the port in the
// system's socket tables that is one of the process's open descriptors.
bool listensOn(qint64 pid, int port) {
  // Collects strings of the form "socket:[inode]", the form a socket descriptor's link under
  // /proc/<pid>/fd shows, so the two can be compared as text.
  std::set<std::string> listeners;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream rows(table);
    std::string row;
    std::getline(rows, row);  // the heading
    while (std::getline(rows, row)) {
      // "0: 00000000:1F41 00000000:0000 0A 00000000:00000000 00:00000000 00000000 0 0 123456 ..."
      std::istringstream fields(row);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      // The tenth field is the socket's inode; a row too short to fill all ten is skipped.
      if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
        continue;
      // The local address ends in the port in hex after the last colon, and state 0A is a
      // listening socket; for example "0100007F:1F90" gives 0x1F90 = 8080.
      const std::size_t colon = local.rfind(':');
      if (state == "0A" && colon != std::string::npos && std::stoi(local.substr(colon + 1), nullptr, 16) == port)
        listeners.insert("socket:[" + inode + "]");
    }
  }
  // An unreadable or vanished fd folder ends the loop with no throw, so the answer is then false.
  std::error_code unreadable;
  for (const auto& descriptor :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", unreadable)) {
    std::error_code gone;
    // A descriptor closed while the loop runs gives an empty path through `gone`, which matches no
    // listener.
    if (listeners.count(std::filesystem::read_symlink(descriptor.path(), gone).string()) > 0) return true;
  }
  return false;
}

}  // namespace

// For example 20 s becomes 20000 ms, or 80000 ms in the sanitizer build.
std::chrono::milliseconds patience(std::chrono::seconds normal) { return normal * slowdown; }

// The thread starts in the initializer list; thread_ is declared after mutex_, wake_ and done_, so
// those exist before the lambda touches them.
Watchdog::Watchdog(std::chrono::seconds limit)
    : thread_([this, limit] {
        std::unique_lock lock(mutex_);
        // The predicate guards against spurious wakeups; the call returns true only when the
        // destructor set done_ before the limit.
        if (wake_.wait_for(lock, limit, [this] { return done_; })) return;
        std::fprintf(stderr, "The end-to-end walk did not finish within %lld s; stopping it.\n",
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        // _Exit runs no destructors or atexit handlers, so a hung step cannot hold the exit up;
        // the exit status is 3.
        std::_Exit(3);  // the programs it started die with it
      }) {}

// done_ is set under the mutex so the thread cannot check it, miss the notify and sleep out the
// full limit; join ends the thread before the members it uses go away.
Watchdog::~Watchdog() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// The application object comes first since ChildProgram runs programs through QProcess, and the
// watchdog next, so any later step that hangs is covered.
void AgencyOffice::SetUp() {
  ensureCoreApplication();
  watchdog_ = std::make_unique<Watchdog>(walkLimit);
  root = std::make_unique<TempFolder>("kestrelon-e2e");
  serverFolder = root->path() / "server";
  clientFolder = root->path() / "client";
  std::filesystem::create_directories(serverFolder);
  std::filesystem::create_directories(clientFolder);

  // Made before the screen check so tests without a screen can still read the database file.
  stored = std::make_unique<StoredRows>(serverFolder / "Kestrelon.mem");
  if (!drawsOnScreen()) return;
  // A skip from SetUp skips the test body; a missing xdotool on the next line is a fatal failure
  // instead.
  if (findProgram(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "no Xvfb on PATH (scripts/setup.sh installs it)";
  ASSERT_FALSE(findProgram(QStringLiteral("xdotool")).isEmpty()) << "no xdotool on PATH (scripts/setup.sh installs it)";
  screen = std::make_unique<VirtualScreen>(root->path(), patience(std::chrono::seconds(20)), screenSize());
  ASSERT_TRUE(screen->running()) << "Xvfb did not start";
}

void AgencyOffice::TearDown() {
  // The whole screen as the failure left it, to look at.
  if (HasFailure() && screen && screen->running()) shot(screen->whole(), "failure.png");
  if (HasFailure() && client) std::fprintf(stderr, "The client's errors:\n%s\n", client->errors().toLocal8Bit().constData());
  // The administrator's connection is dropped before the server stops; only the server's exit code
  // is checked, not the client's.
  admin.reset();
  if (client) client->stop(patience(std::chrono::seconds(10)));
  if (server) {
    const int code = server->stop(patience(std::chrono::seconds(20)));
    EXPECT_EQ(code, 0) << "the server did not stop cleanly:\n" << server->errors().toStdString();
  }
  client.reset();
  server.reset();
  screen.reset();
  // The folders go only after both programs have stopped; the watchdog goes last so the stops
  // above are still under its limit.
  root.reset();
  watchdog_.reset();
}

void AgencyOffice::makeServerDatabase(int settingsPort) {
  registerRecordTables();
  // The database is opened by a bare name while inServerFolder lives, and the test later reads
  // serverFolder/Kestrelon.mem.
  InWorkingFolder inServerFolder(serverFolder);
  tolvarDatabase db;
  ASSERT_TRUE(db.open("Kestrelon"));
  createFirstRunRecords(db);
  dbCursor<ServerSetup> settings(dbCursorForUpdate, &db);
  // A first run is expected to leave exactly one settings row.
  ASSERT_EQ(settings.select(), 1);
  settings->port = settingsPort;
  settings->maxClient = 4;  // the agent's client and the second employee's
  settings.update();
  // The new port and client limit reach the file only with this commit, before the server process
  // opens it.
  db.commit();
  db.close();
}

void AgencyOffice::startServer() {
  ASSERT_NO_FATAL_FAILURE(makeServerDatabase(0));  // any free port; the log line names it
  runServer();
}

void AgencyOffice::startServerOnKeptPort() {
  // A port from outside the system's automatic range, so that no connection
  // takes it while the server is away; another program may still take it
  // before the server opens it, and the server then starts again on another.
  constexpr int attempts = 5;
  // Each attempt starts from a fresh database on a new port; it succeeds only when the log names
  // that port and the server's own process holds the listening socket.
  for (int attempt = 1;; ++attempt) {
    const int freePort = testports::unusedPort();
    ASSERT_NO_FATAL_FAILURE(makeServerDatabase(freePort));
    ASSERT_NO_FATAL_FAILURE(launchServer());
    if (port == freePort && listensOn(server->processId(), freePort)) break;
    // On the fifth attempt this fatal assertion ends the loop and the function.
    ASSERT_LT(attempt, attempts) << "the server never kept a free port:\n" << server->output().toStdString();
    server->stop(patience(std::chrono::seconds(20)));
    server.reset();
    // The folder is emptied so that the next makeServerDatabase builds a new database instead of
    // reopening the old file.
    std::filesystem::remove_all(serverFolder);
    std::filesystem::create_directories(serverFolder);
  }
  admin = std::make_unique<testserver::TestClient>(port);
  ASSERT_GT(admin->login(), 0);
}

void AgencyOffice::runServer() {
  ASSERT_NO_FATAL_FAILURE(launchServer());
  admin = std::make_unique<testserver::TestClient>(port);
  ASSERT_GT(admin->login(), 0);
}

void AgencyOffice::stopServer() {
  admin.reset();
  ASSERT_EQ(server->stop(patience(std::chrono::seconds(20))), 0) << server->errors().toStdString();
  server.reset();
}

void AgencyOffice::launchServer() {
  // Without a screen of its own, as on an office's server machine.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With these removed, Qt in the server finds no display to draw on.
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(QString::fromLatin1(name));
  server = std::make_unique<ChildProgram>(QStringLiteral(KESTRELON_SERVER_PROGRAM), QStringList{}, serverFolder,
                                          environment);
  ASSERT_TRUE(server->started());
  // The log names the port only once the server has opened it.
  const QString served = QStringLiteral(" 下載");
  ASSERT_TRUE(server->waitForOutput(served, patience(std::chrono::seconds(30))))
      << server->output().toStdString() << server->errors().toStdString();
  // Reset so that a matching line without a number fails below; when several lines match, the last
  // one sets the port.
  port = 0;
  for (const QString& line : server->output().split(u'\n'))
    if (line.contains(served)) port = line.section(u':', -1).section(u' ', 0, 0).toInt();
  ASSERT_GT(port, 0) << server->output().toStdString();
}

void AgencyOffice::startServerOnScreen(int settingsPort) {
  ASSERT_NO_FATAL_FAILURE(makeServerDatabase(settingsPort));
  // Taken from the settings, since this server's log is not waited on.
  port = settingsPort;
  runServerOnScreen();
}

void AgencyOffice::runServerOnScreen() {
  server = std::make_unique<ChildProgram>(QStringLiteral(KESTRELON_SERVER_PROGRAM), QStringList{}, serverFolder,
                                          onScreenEnvironment());
  ASSERT_TRUE(server->started());
}

QProcessEnvironment AgencyOffice::onScreenEnvironment() const {
  QProcessEnvironment environment = screen->environmentFor(QProcessEnvironment::systemEnvironment());
  const std::filesystem::path suppressions = root->path() / "lsan.supp";
  writeLeakSuppressions(suppressions);
  // A desktop session's own folder, which Qt looks for.
  const std::filesystem::path runtime = root->path() / "runtime";
  std::filesystem::create_directories(runtime);
  // Replaces the folder's permissions with owner-only (0700), the mode a runtime folder is
  // expected to have.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
  environment.insert(QStringLiteral("LSAN_OPTIONS"),
                     QStringLiteral("suppressions=") + QString::fromStdString(suppressions.string()));
  return environment;
}

void AgencyOffice::startClient() {
  // Three lines: the address, an empty line, then the port; written anew before each client start.
  std::ofstream(clientFolder / "clientLogin.cfg") << "127.0.0.1\n\n" << port << "\n";
  client = std::make_unique<ChildProgram>(QStringLiteral(KESTRELON_CLIENT_PROGRAM), QStringList{}, clientFolder,
                                          onScreenEnvironment());
  ASSERT_TRUE(client->started());
}

template <class Record>
int32_t AgencyOffice::addThroughServer(const char* table, const Record& record) {
  // An empty reply becomes 0, which callers assert against.
  const std::optional<int32_t> oid = admin->exchange(
      command::insert,
      [&](WWWconnection& c) {
        writeInsertRequestHead(c, table);
        writeRecord(record, c);
      },
      readStatus);
  return oid.value_or(0);
}

void AgencyOffice::endSeeding() {
  if (admin) admin->send(command::logout);
  admin.reset();
}

// Explicit instantiations, since the template's body is only in this file; other record types
// would not link.
template int32_t AgencyOffice::addThroughServer(const char*, const Employee&);
template int32_t AgencyOffice::addThroughServer(const char*, const Building&);
template int32_t AgencyOffice::addThroughServer(const char*, const Category&);
template int32_t AgencyOffice::addThroughServer(const char*, const Type&);
template int32_t AgencyOffice::addThroughServer(const char*, const Direction&);
template int32_t AgencyOffice::addThroughServer(const char*, const Detail&);
template int32_t AgencyOffice::addThroughServer(const char*, const District&);

template <class Table>
int32_t AgencyOffice::addLookup(const char* table, const char* utf8Name) {
  Table row;
  // Names are given as UTF-8 literals and stored in Big5.
  row.name = big5(utf8Name);
  return addThroughServer(table, row);
}

void AgencyOffice::keepLookupLists() {
  // Each oid is kept in its fixture field and checked; a failure returns at once, leaving the
  // later oids 0.
  ASSERT_GT(categoryOid = addLookup<Category>("Category", "住宅"), 0);
  ASSERT_GT(typeOid = addLookup<Type>("Type", "三房"), 0);
  ASSERT_GT(directionOid = addLookup<Direction>("Direction", "東南"), 0);
  ASSERT_GT(detailOid = addLookup<Detail>("Detail", "海景"), 0);
  const int32_t district = addLookup<District>("District", "沙田");
  ASSERT_GT(district, 0);
  Building building;
  building.name = big5(buildingName);
  building.district = dbReference<District>(district);
  buildingOid = addThroughServer("Building", building);
  ASSERT_GT(buildingOid, 0);
  // Read from the file itself, not through the protocol.
  ASSERT_EQ(stored->count("Building", "name = ?", {big5(buildingName)}), 1);
}

// The references are only as good as the kept oids, so keepLookupLists must run first.
Property AgencyOffice::flatInKeptBuilding(const char* floor, const char* unit, int16_t area, int16_t realArea) const {
  Property flat;
  flat.category = dbReference<Category>(categoryOid);
  flat.type = dbReference<Type>(typeOid);
  flat.direction = dbReference<Direction>(directionOid);
  flat.detail = dbReference<Detail>(detailOid);
  flat.building = dbReference<Building>(buildingOid);
  flat.floor = floor;
  flat.unit = unit;
  flat.area = area;
  flat.realArea = realArea;
  return flat;
}

int32_t AgencyOffice::addPropertyThroughServer(const Property& flat, const std::vector<Contact>& contacts,
                                               const std::vector<Event>& events) {
  return admin
      ->exchange(
          command::insert,
          [&](WWWconnection& c) {
            writeInsertRequestHead(c, "Property");
            writeRecord(flat, c);
            writeCountedContacts(c, contacts);
            writeCountedEvents(c, events);
          },
          readStatus)
      .value_or(0);
}

template <class Deal>
int32_t AgencyOffice::addDealThroughServer(testserver::TestClient& as, const char* table, const Deal& deal) {
  // The deal carries its property's version as read from the file, sent in one byte; a missing
  // property gives version 0.
  const auto version = static_cast<uint8_t>(
      stored->number("SELECT version FROM Property WHERE _oid = " + std::to_string(deal.property.getOid()))
          .value_or(0));
  return as
      .exchange(
          command::insert,
          [&](WWWconnection& c) {
            writeInsertRequestHead(c, table);
            writeDealPropertyVersion(c, version);
            writeRecord(deal, c);
          },
          readStatus)
      .value_or(0);
}

// Instantiated for the two deal records the walk adds.
template int32_t AgencyOffice::addDealThroughServer(testserver::TestClient&, const char*, const History&);
template int32_t AgencyOffice::addDealThroughServer(testserver::TestClient&, const char*, const Rent&);

XWindow AgencyOffice::logInAsAdministrator() { return logInAs(QStringLiteral("ADMIN"), QStringLiteral("QARVO")); }

XWindow AgencyOffice::logInAs(const QString& id, const QString& password) {
  const QString title = QStringLiteral("^Kestrelon 地產盤源管理系統");
  // The login dialog and the main window share a title; only width tells them apart, under 700 for
  // the dialog.
  const XWindow dialog = waitForWindow(title, [](const XWindow& w) { return w.width < 700; });
  typeInto(dialog, id);
  keys(dialog, QStringLiteral("Tab"));
  typeInto(dialog, password);
  keys(dialog, QStringLiteral("Return"));
  // Not fatal, so the wait for the main window still follows and reports its own failure.
  EXPECT_TRUE(screen->waitUntilGone(dialog, patience(std::chrono::seconds(30)))) << "the login dialog stayed";
  return waitForWindow(title, [](const XWindow& w) { return w.width >= 700; });
}

AgencyOffice::EditorOpened AgencyOffice::openEditorAsAdministrator() {
  endSeeding();
  startClient();
  // Returns early so that no keys are sent to windows that never appeared.
  if (HasFailure()) return {};
  EditorOpened opened;
  opened.mainWindow = logInAsAdministrator();
  if (HasFailure()) return opened;
  keys(opened.mainWindow, QStringLiteral("F3"));
  opened.editor = waitForWindow(QStringLiteral("^樓盤資料$"));
  return opened;
}

bool AgencyOffice::keyboardIn(const XWindow& window) {
  // Polls the screen's focused window until it is this one or the wait runs out.
  return StoredRows::waitFor(
      [&] {
        const std::optional<XWindow> focused = screen->focused();
        return focused && focused->id == window.id;
      },
      patience(std::chrono::seconds(10)));
}

XWindow AgencyOffice::waitForWindow(const QString& titlePattern, const std::function<bool(const XWindow&)>& test) {
  std::optional<XWindow> window = screen->waitForWindow(titlePattern, patience(std::chrono::seconds(30)), test);
  // The failure is not fatal; the caller gets an empty XWindow and should check HasFailure before
  // using it.
  if (!window) {
    ADD_FAILURE() << "no window titled /" << titlePattern.toStdString() << "/ appeared; client errors:\n"
                  << (client ? client->errors().toStdString() : std::string());
    return {};
  }
  return *window;
}

void AgencyOffice::keys(const XWindow& window, const QString& keys) {
  // Keys go to whichever window has the focus, so it is set before each send.
  EXPECT_TRUE(screen->focus(window)) << window.title.toStdString();
  EXPECT_TRUE(screen->key(keys)) << keys.toStdString();
}

void AgencyOffice::typeInto(const XWindow& window, const QString& text) {
  EXPECT_TRUE(screen->focus(window)) << window.title.toStdString();
  EXPECT_TRUE(screen->type(text)) << text.toStdString();
}

void AgencyOffice::typeOver(const XWindow& window, int x, int y, const QString& text) {
  EXPECT_TRUE(screen->click(window, x, y));
  // Selecting all first makes the typed text replace the box's content instead of adding to it.
  keys(window, QStringLiteral("ctrl+a"));
  typeInto(window, text);
}

void AgencyOffice::shot(const XWindow& window, const char* name) {
  const QString folder = qEnvironmentVariable("KESTRELON_E2E_SHOTS");
  if (folder.isEmpty()) return;
  std::filesystem::create_directories(folder.toStdString());
  EXPECT_TRUE(screen->saveShot(window, std::filesystem::path(folder.toStdString()) / name)) << name;
}

std::string AgencyOffice::printToPdf(const XWindow& preview, const char* name, const std::string& expected) {
  const std::filesystem::path pdf = root->path() / name;
  EXPECT_TRUE(screen->click(preview, 800, 57));  // 列印
  saveAs(QStringLiteral("^列印到 PDF 檔案$"), pdf);
  // Polls because the file can appear, or fill, after the dialog has closed; the text is then read
  // once more for the return value.
  EXPECT_TRUE(StoredRows::waitFor([&] { return pdfText(pdf).find(expected) != std::string::npos; },
                                  patience(std::chrono::seconds(30))))
      << "no PDF with " << expected << " at " << pdf << ":\n" << pdfText(pdf);
  return pdfText(pdf);
}

void AgencyOffice::saveAs(const QString& dialogTitle, const std::filesystem::path& file) {
  const XWindow dialog = waitForWindow(dialogTitle);
  typeInto(dialog, QString::fromStdString(file.string()));
  keys(dialog, QStringLiteral("Return"));
  EXPECT_TRUE(screen->waitUntilGone(dialog, patience(std::chrono::seconds(30))));
}

std::string runForOutput(const QString& program, const QStringList& arguments) {
  QProcess run;
  run.start(program, arguments);
  // On a timeout the program is killed and reaped and the result is empty; a program that fails to
  // start also gives empty output.
  if (!run.waitForFinished(30'000)) {
    run.kill();
    run.waitForFinished();
    return {};
  }
  return run.readAllStandardOutput().toStdString();
}

std::string pdfText(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) return {};
  // The "-" argument sends the text to standard output, which runForOutput returns.
  return runForOutput(QStringLiteral("pdftotext"), {QString::fromStdString(file.string()), QStringLiteral("-")});
}

namespace {

// The "EmpMsg" list of the connection's own employee: the messages sent
// today to or by it, and the employees online.
std::optional<MessageListReply> messageList(testserver::TestClient& as) {
  MessageListRequest request;
  // The list is asked for the employee named by the connection's last login.
  request.employee = as.lastLogin.status;
  const QDate today = QDate::currentDate();
  // Today's bounds in local time, as seconds since the epoch narrowed to 32 bits.
  request.sent = {.from = static_cast<int32_t>(today.startOfDay().toSecsSinceEpoch()),
                  .to = static_cast<int32_t>(today.endOfDay().toSecsSinceEpoch())};
  return as.exchange(
      command::list, [&](WWWconnection& c) { writeMessageListRequest(c, request); }, readMessageListReply);
}

}  // namespace

std::vector<std::string> AgencyOffice::employeesOnline(testserver::TestClient& as) {
  std::vector<std::string> online;
  // A failed reply leaves the list empty.
  if (std::optional<MessageListReply> reply = messageList(as))
    for (const OnlineEmployeeRow& row : reply->online) online.push_back(row.name);
  return online;
}

std::vector<MessageListRow> AgencyOffice::messagesOf(testserver::TestClient& as) {
  std::optional<MessageListReply> reply = messageList(as);
  // A failed reply gives no rows.
  return reply ? reply->rows : std::vector<MessageListRow>{};
}

}  // namespace e2e
