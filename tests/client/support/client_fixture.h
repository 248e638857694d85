#pragma once
// The base of the client window tests: the real server (its command table and
// serve loop) in the test process on a free loopback port over a fresh
// database in a temporary folder, a ClientSession logged in on it as the
// first administrator, the client's own temporary working folder, and every
// box or dialog answered through the modal seam.
//
//   class BuildingListTest : public clienttest::ClientWindowTest {};
//   TEST_F(BuildingListTest, AddsARow) {
//     const oid_t district = seed(District{...});          // through the insert command
//     TBuildingListForm form(session());
//     modal().answer("TBuildingForm", [](const ModalShown& d) { ...; return 1; });
//     trigger(form.insertAction);                           // fails the test when disabled
//     EXPECT_EQ(stored().count<Building>(), 1);
//     EXPECT_EQ(modal().count("..."), 0);
//   }
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/session/client_session.h"
#include "shared/records/permissions.h"
#include "shared/ui/modal_seam.h"
#include "support/record_seed.h"
#include "support/test_server.h"

class QAction;
class QAbstractButton;

namespace clienttest {

// A box or dialog as it was shown.
struct ShownBox {
  QString kind;
  QString caption;
  QString text;
  QStringList buttons;
};

// Answers every modal dialog for its lifetime and records what was shown.
// Queued answers are taken in order, each by the first dialog of its kind
// (an empty kind takes any); a dialog with no queued answer that has a single
// "確定" button is acknowledged with it; any other unexpected dialog fails the
// test and is cancelled.
class ModalScript {
 public:
  ModalScript();
  void answer(const QString& kind, ModalAnswerer answerer);
  // Clicks the button with this caption in the next dialog of the kind.
  void press(const QString& kind, const QString& caption);
  // Gives the next dialog of the kind this modal result, without a click.
  void result(const QString& kind, int modalResult);

  std::vector<ShownBox> shown;
  // How many shown dialogs had exactly this text.
  int count(const QString& text) const;
  // The texts shown, in order.
  QStringList texts() const;
  bool allAnswered() const { return queue_.empty(); }

 private:
  int answerShown(const ModalShown& box);
  struct Queued {
    QString kind;
    ModalAnswerer answerer;
  };
  std::deque<Queued> queue_;
  ScopedModalAnswerer installed_;
};

// Logs a session in as the main window does: connect to the server's port,
// login, take the employee, fetch its record. False when any step fails.
bool logIn(ClientSession& session, int port, const std::string& id, const std::string& password);

class ClientWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  testserver::TestServer& server() { return *server_; }
  // The session windows under test are given: logged in as ADMIN.
  ClientSession& session() { return *session_; }
  // Another session on the same server, logged in as this employee; null
  // when the login fails.
  std::unique_ptr<ClientSession> openSession(const std::string& id, const std::string& password);
  // A session set up like the windows' own (quick connection attempts,
  // short transfer limit), not connected.
  std::unique_ptr<ClientSession> newSession();

  // Seeds a record through the server's insert command and its table rules,
  // as the administrator; the new oid (the test fails on a refusal).
  template <class T>
  oid_t seed(const T& record) {
    return seeded(seeder_->insert(record), T::dbTableName);
  }
  // A property stored with these contacts and events.
  oid_t seed(const Property& record, const std::vector<Contact>& contacts, const std::vector<Event>& events) {
    return seeded(seeder_->insert(record, contacts, events), Property::dbTableName);
  }
  // An employee with this id, Big5 name, password and permission mask.
  oid_t addEmployee(const std::string& id, const std::string& password, int32_t permission,
                    const std::string& name = "");
  // Stored rows, read straight from the server's database for checks.
  recordseed::RecordSeed stored() { return recordseed::RecordSeed(server_->database()); }

  // Triggers the action as a user would; fails the test (and does nothing)
  // when it is disabled.
  static void trigger(QAction* action);
  // Clicks the button; fails the test when it is hidden or disabled.
  static void click(QAbstractButton* button);

  ModalScript& modal() { return *modal_; }
  // The client's working folder (empty, temporary).
  const std::filesystem::path& workingFolder() const { return workingFolder_; }

 private:
  std::unique_ptr<testserver::TestServer> server_;
  std::unique_ptr<ClientSession> session_;
  std::unique_ptr<ClientSession> seeder_;

  static oid_t seeded(const RequestStatus& status, const char* table) {
    EXPECT_TRUE(status.isNewOid()) << "seeding " << table << " refused: " << status.code;
    return status.isNewOid() ? status.code : 0;
  }
  std::unique_ptr<ModalScript> modal_;
  std::filesystem::path workingFolder_;
};

}  // namespace clienttest
