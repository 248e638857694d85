// The login dialog and the address dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

#include "client/session/address_file.h"
#include "client/session/ui/client_setup_form.h"
#include "client/session/ui/employee_login_form.h"
#include "client/session/ui/password_form.h"
#include "client/support/client_fixture.h"
#include "client/support/test_platform.h"

namespace {

// Fixture for the login and address dialogs. It builds on the client window test base, so each
// test has its own empty working folder and a modal script that answers and records message boxes.
class LoginDialogTest : public clienttest::ClientWindowTest {
 protected:
  // Written in binary mode so the newlines stay exactly as given. In these tests the three lines
  // are an IP, a domain (possibly empty) and a port.
  void writeFile(const std::string& text) {
    std::ofstream((workingFolder() / addressFileName).string(), std::ios::binary) << text;
  }
  // The recording platform is rebuilt from record on every call, so changes to record.hosts made
  // between calls reach the next dialog, which reads the address file as it is built.
  std::unique_ptr<TEmployeeLoginForm> dialog() {
    platform = clienttest::recordingPlatform(record);
    return std::make_unique<TEmployeeLoginForm>(platform, workingFolder().string());
  }
  clienttest::PlatformRecord record;
  ClientPlatform platform;
};

// Entries of only blanks count as empty. Each refusal shows its message once and leaves the dialog
// unaccepted, with result 0.
TEST_F(LoginDialogTest, BlankIdOrPasswordIsRefused) {
  writeFile("127.0.0.1\n\n8001\n");
  auto login = dialog();
  login->id->setText("   ");
  login->password->setText("X");
  login->loginActionExecute();
  EXPECT_EQ(modal().count(QStringLiteral("請輸入編號.")), 1);
  login->id->setText("ADMIN");
  login->password->setText("  ");
  login->loginActionExecute();
  EXPECT_EQ(modal().count(QStringLiteral("請輸入密碼.")), 1);
  EXPECT_EQ(login->result(), 0);

  // Enter in the password box confirms; blanks around a password stay.
  login->password->setText(" QARVO ");
  // The key is sent straight to the password box of a dialog that was never shown, and that alone
  // accepts it.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(login->password, &enter);
  EXPECT_EQ(login->result(), QDialog::Accepted);
  EXPECT_EQ(login->password->text(), " QARVO ");
}

// Passwords show one "*" for each character typed, in the login dialog and
// in the password dialog alike.
TEST_F(LoginDialogTest, PasswordBoxesShowAStarForEachCharacter) {
  writeFile("127.0.0.1\n\n8001\n");
  auto login = dialog();
  TPasswordForm change;
  login->show();
  change.show();
  for (QLineEdit* box : {login->password, change.oldPassword, change.newPassword, change.verifyPassword}) {
    box->setText(QStringLiteral("QARVO"));
    EXPECT_EQ(box->displayText(), QStringLiteral("*****"));
  }
}

// The domain on the second line is looked up while the dialog is built. With no host entry for it,
// the IP from the first line stays.
TEST_F(LoginDialogTest, TheDomainResolvesAtStartUpOrLeavesTheAddress) {
  writeFile("10.0.0.5\noffice.example\n8001\n");
  record.hosts["office.example"] = "10.1.2.3";
  EXPECT_EQ(dialog()->serverIp, "10.1.2.3");
  record.hosts.clear();
  EXPECT_EQ(dialog()->serverIp, "10.0.0.5");
}

// Cancelling the address dialog still leaves serverIp set to the newly resolved domain, and the
// port keeps the file's 8001.
TEST_F(LoginDialogTest, TheAddressDialogTakesAResolvedAddressEvenWhenCancelled) {
  writeFile("10.0.0.5\noffice.example\n8001\n");
  auto login = dialog();
  record.hosts["office.example"] = "10.9.9.9";
  modal().press("TClientSetupForm", QStringLiteral("取消 Esc"));
  click(login->serverButton);
  EXPECT_EQ(login->serverIp, "10.9.9.9");
  EXPECT_EQ(login->serverPort, 8001);
}

// The IP typed in the setup form is taken even though the port "80x" is refused and 8001 stays.
TEST_F(LoginDialogTest, ABadPortIsRefusedAndKeepsTheOldOne) {
  writeFile("10.0.0.5\n\n8001\n");
  auto login = dialog();
  modal().answer("TClientSetupForm", [](const ModalShown& shown) {
    auto& setup = static_cast<TClientSetupForm&>(shown.dialog);
    setup.ip->setText("10.0.0.7");
    setup.port->setText("80x");
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  click(login->serverButton);
  EXPECT_EQ(modal().count(QStringLiteral("'80x' 不是有效的 Port 值.")), 1);
  EXPECT_EQ(login->serverIp, "10.0.0.7");
  EXPECT_EQ(login->serverPort, 8001);
}

// A volumeSerial of INT32_MIN + 1, which is -2147483647, shows as "2147483647". Enter in the
// domain box fills the IP when the name resolves and leaves it as it was when the lookup finds
// nothing.
TEST_F(LoginDialogTest, TheAddressDialogResolvesOnEnterAndShowsTheSerial) {
  // The setup form is built directly here, so the platform is set up without going through
  // dialog().
  platform = clienttest::recordingPlatform(record);
  record.volumeSerial = INT32_MIN + 1;
  record.hosts["office.example"] = "10.1.2.3";
  TClientSetupForm setup(platform, workingFolder().string());
  EXPECT_EQ(setup.hdsn->text(), "2147483647");
  setup.domain->setText("office.example");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(setup.domain, &enter);
  EXPECT_EQ(setup.ip->text(), "10.1.2.3");
  setup.domain->setText("nowhere.example");
  QCoreApplication::sendEvent(setup.domain, &enter);
  EXPECT_EQ(setup.ip->text(), "10.1.2.3");
}

}  // namespace
