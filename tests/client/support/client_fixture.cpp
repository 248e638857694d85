/*
 * Implements the client window test base. Each test gets its own in-process server, a temporary
 * working folder, a ModalScript that answers every dialog, and two administrator sessions: one for
 * the windows under test and one for seeding rows. SetUp builds these in that order. TearDown
 * checks that every queued answer was used, releases the sessions before the server and then
 * removes the folder. ModalScript queues answers by dialog kind and records each box shown, so
 * tests can check the texts afterwards.
 */
#include "client/support/client_fixture.h"

#include <stdlib.h>

#include <QAbstractButton>
#include <QAction>

#include <chrono>

#include "support/qt_app.h"

// Fontconfig keeps a few blocks from parsing its configuration that it never
// frees; they are not ours, so the sanitizer build's leak checker skips them.
// (Defined here once for every client test program.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace clienttest {

namespace {

// The caption of the single-button acknowledgement that answerShown presses by itself when no
// answer is queued for the box.
const QString okCaption = QStringLiteral("確定");

// mkdtemp replaces the six X's in place with a unique suffix, which is why pattern is a mutable
// string. canonical then returns the resolved absolute path of the new folder.
std::filesystem::path makeTemporaryFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  return std::filesystem::canonical(pattern);
}

}  // namespace

// Installing the answerer in the member initializer routes every modal dialog to answerShown for
// as long as this script lives.
ModalScript::ModalScript() : installed_([this](const ModalShown& box) { return answerShown(box); }) {}

void ModalScript::answer(const QString& kind, ModalAnswerer answerer) {
  queue_.push_back(Queued{kind, std::move(answerer)});
}

// pressButton returns -1 when no button has this caption, and that fails the test here instead of
// passing unnoticed.
void ModalScript::press(const QString& kind, const QString& caption) {
  answer(kind, [caption](const ModalShown& box) {
    const int result = pressButton(box, caption);
    EXPECT_NE(result, -1) << "no button " << caption.toStdString() << " in " << box.kind.toStdString();
    return result;
  });
}

void ModalScript::result(const QString& kind, int modalResult) {
  answer(kind, [modalResult](const ModalShown&) { return modalResult; });
}

// Only exact text matches count: a box whose text merely contains this one is not counted.
int ModalScript::count(const QString& text) const {
  int n = 0;
  for (const ShownBox& box : shown) n += box.text == text ? 1 : 0;
  return n;
}

QStringList ModalScript::texts() const {
  QStringList all;
  for (const ShownBox& box : shown) all.append(box.text);
  return all;
}

// The box is recorded before it is answered, so even an unexpected dialog appears in shown. The
// answerer is moved out and erased before it is called, because it may show further dialogs that
// re-enter this function and walk the queue again.
int ModalScript::answerShown(const ModalShown& box) {
  shown.push_back(ShownBox{box.kind, box.caption, box.text, box.buttons});
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    // An empty kind matches any dialog. A queued answer for another kind is skipped but stays in
    // the queue for a later dialog.
    if (!it->kind.isEmpty() && it->kind != box.kind) continue;
    const ModalAnswerer answerer = std::move(it->answerer);
    queue_.erase(it);
    return answerer(box);
  }
  // Only a box whose sole button is 確定 is acknowledged silently; any other unanswered box fails
  // the test and gets result 2.
  if (box.buttons == QStringList{okCaption}) return pressButton(box, okCaption);
  ADD_FAILURE() << "unexpected " << box.kind.toStdString() << ": " << box.text.toStdString();
  return 2;
}

bool logIn(ClientSession& session, int port, const std::string& id, const std::string& password) {
  session.serverAddress = "127.0.0.1:" + std::to_string(port);
  session.loginId = id;
  session.loginPassword = password;
  if (!session.connect()) return false;
  const LoginResult reply = session.login();
  if (reply.outcome != LoginResult::Accepted) return false;
  session.adoptLogin(reply);
  // The login counts only once the current employee's record has been fetched, not merely when the
  // server accepts the password.
  return session.fetchCurrentEmployee().isDone();
}

// The server is created before the sessions because openSession needs its port, and the modal
// script is installed before either login.
void ClientWindowTest::SetUp() {
  ensureQtApp();
  server_ = std::make_unique<testserver::TestServer>();
  workingFolder_ = makeTemporaryFolder("kestrelon-client");
  modal_ = std::make_unique<ModalScript>();
  // Two separate administrator sessions mean seeding never goes through the session that the
  // windows under test are given.
  session_ = openSession(testserver::adminId, testserver::adminPassword);
  seeder_ = openSession(testserver::adminId, testserver::adminPassword);
  ASSERT_TRUE(session_ && seeder_) << "the administrator cannot log in";
}

void ClientWindowTest::TearDown() {
  // modal_ can still be null if SetUp stopped before creating it.
  if (modal_) {
    EXPECT_TRUE(modal_->allAnswered()) << "answers were queued for dialogs that never showed";
  }
  session_.reset();
  seeder_.reset();
  modal_.reset();
  server_.reset();
  // Errors while removing the folder are ignored, so a leftover file cannot fail an otherwise
  // passing test.
  std::error_code ignored;
  std::filesystem::remove_all(workingFolder_, ignored);
}

std::unique_ptr<ClientSession> ClientWindowTest::newSession() {
  auto session = std::make_unique<ClientSession>();
  // A connect policy of {1, 0 ms} and a 20-second transfer limit keep a test from waiting long on
  // a server that has stopped.
  session->setConnectPolicy({1, std::chrono::milliseconds(0)});
  session->setTransferLimit(std::chrono::seconds(20));
  session->workingFolder = workingFolder_.string();
  return session;
}

std::unique_ptr<ClientSession> ClientWindowTest::openSession(const std::string& id, const std::string& password) {
  auto session = newSession();
  if (!logIn(*session, server_->port(), id, password)) return nullptr;
  return session;
}

oid_t ClientWindowTest::addEmployee(const std::string& id, const std::string& password, int32_t permission,
                                    const std::string& name) {
  Employee employee;
  employee.id = id;
  // An empty name falls back to the id, so addEmployee("AMY", "PW", permLogin) stores the name
  // "AMY".
  employee.name = name.empty() ? id : name;
  employee.password = password;
  employee.permission = permission;
  return seed(employee);
}

// The ASSERT_ macros return from this void function, so a null or disabled action is never
// triggered.
void ClientWindowTest::trigger(QAction* action) {
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled()) << "disabled: " << action->text().toStdString();
  action->trigger();
}

void ClientWindowTest::click(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  // isVisibleTo accepts a button on a window that has not been shown yet, as long as nothing
  // between the button and its window hides it.
  ASSERT_TRUE(button->isVisible() || button->isVisibleTo(button->window()))
      << "hidden: " << button->text().toStdString();
  ASSERT_TRUE(button->isEnabled()) << "disabled: " << button->text().toStdString();
  button->click();
}

}  // namespace clienttest
