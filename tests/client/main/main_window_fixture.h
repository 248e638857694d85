#pragma once
// The main window against the in-process server: made in the test's client
// working folder with recorded platform calls, and logged in through its
// own login loop with the login dialog answered as a user would.
#include <QLineEdit>

#include <ctime>
#include <memory>
#include <string>

#include "client/main/ui/main_form.h"
#include "client/session/address_file.h"
#include "client/session/ui/employee_login_form.h"
#include "client/support/client_fixture.h"
#include "client/support/test_platform.h"
#include "platform/big5.h"

namespace clienttest {

class MainWindowTest : public ClientWindowTest {
 protected:
  // A main window not yet shown; its connection attempts are quick.
  std::unique_ptr<TMainForm> makeForm() {
    auto form = std::make_unique<TMainForm>(workingFolder().string(), recordingPlatform(platformRecord));
    form->session.setConnectPolicy({1, std::chrono::milliseconds(0)});
    form->session.setTransferLimit(std::chrono::seconds(20));
    return form;
  }
  // Points the address file at the test server.
  void writeServerAddress() {
    ServerAddressSettings settings;
    settings.serverPort = server().port();
    ASSERT_TRUE(writeAddressFile((workingFolder() / addressFileName).string(), settings));
  }
  // Answers the next login dialog with this id and password.
  void answerLogin(const QString& id, const QString& password) {
    modal().answer("TEmployeeLoginForm", [id, password](const ModalShown& shown) {
      auto& dialog = static_cast<TEmployeeLoginForm&>(shown.dialog);
      dialog.id->setText(id);
      dialog.password->setText(password);
      return pressButton(shown, QStringLiteral("登入 F4"));
    });
  }
  // A main window whose login loop opened a session for this employee.
  std::unique_ptr<TMainForm> loggedInForm(const QString& id = "ADMIN", const QString& password = "QARVO") {
    writeServerAddress();
    auto form = makeForm();
    answerLogin(id, password);
    form->FormShow();
    EXPECT_TRUE(form->session.connected());
    return form;
  }
  // A new message "開會" from a clerk of its own, sent through the clerk's
  // session; callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void sendClerkMessage() {
    const oid_t clerk = addEmployee("CLERK", "PW", permLogin);
    auto sender = openSession("CLERK", "PW");
    ASSERT_TRUE(sender);
    EmpMsg message;
    message.transDate = dbDateTime(static_cast<int32_t>(time(nullptr)));
    message.from = dbReference<Employee>(clerk);
    message.message = big5("開會");
    ASSERT_TRUE(sender->insert(message).isNewOid());
  }

  PlatformRecord platformRecord;
};

}  // namespace clienttest
