// The main window's login loop against the in-process server.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/main/ui/main_form.h"
#include "client/session/ui/client_setup_form.h"
#include "client/support/scripted_peer.h"
#include "client/tables/screenshot.h"
#include "main_window_fixture.h"

namespace {

using clienttest::ScriptedPeer;

// Main window fixture plus two file helpers for the address and help files in the working folder.
class LoginLoopTest : public clienttest::MainWindowTest {
 protected:
  // Binary mode keeps the newline bytes exact for comparison with the expected file text; a file
  // that cannot be opened gives an empty string.
  std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Parent folders are created first so a nested path works in a fresh working folder; the content
  // only makes the file exist.
  void touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
};

TEST_F(LoginLoopTest, FirstStartProposesTheAdministratorAndWritesTheAddressFile) {
  touch(workingFolder() / "client_help" / "index.htm");
  auto form = makeForm();
  const int port = server().port();
  modal().answer("TEmployeeLoginForm", [this, port](const ModalShown& shown) {
    auto& dialog = static_cast<TEmployeeLoginForm&>(shown.dialog);
    EXPECT_EQ(dialog.id->text(), "ADMIN");
    EXPECT_EQ(dialog.password->text(), "QARVO");
    EXPECT_EQ(dialog.serverIp, "127.0.0.1");
    EXPECT_EQ(dialog.serverPort, 8001);
    modal().answer("TClientSetupForm", [port](const ModalShown& setup) {
      static_cast<TClientSetupForm&>(setup.dialog).port->setText(QString::number(port));
      return pressButton(setup, QStringLiteral("儲存 F4"));
    });
    dialog.serverButton->click();
    return pressButton(shown, QStringLiteral("登入 F4"));
  });
  form->FormShow();

  EXPECT_TRUE(form->session.connected());
  EXPECT_EQ(platformRecord.openedDocuments,
            std::vector<std::string>{(workingFolder() / "client_help" / "index.htm").string()});
  // The address file holds the IP, an empty line and the port, each ended by a newline.
  EXPECT_EQ(fileText(workingFolder() / "clientLogin.cfg"), "127.0.0.1\n\n" + std::to_string(port) + "\n");
  // The trailing spaces are part of the label's text and must match exactly.
  EXPECT_EQ(form->employee->text(), QStringLiteral("登入員工: Adminstrator      "));
  EXPECT_TRUE(form->Timer1.isActive());
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Kestrelon 地產盤源管理系統 2009 V.30"));
}

// A file with a bad port is read as the defaults and the address dialog is
// offered first; a file that cannot be written does not stop the login.
TEST_F(LoginLoopTest, AnUnusableAddressFileOffersTheAddressDialog) {
  std::ofstream(workingFolder() / "clientLogin.cfg") << "10.0.0.5\n\n99999\n";
  auto form = makeForm();
  const int port = server().port();
  modal().answer("TClientSetupForm", [port](const ModalShown& setup) {
    auto& dialog = static_cast<TClientSetupForm&>(setup.dialog);
    EXPECT_EQ(dialog.ip->text(), "127.0.0.1");
    EXPECT_EQ(dialog.port->text(), "8001");
    dialog.port->setText(QString::number(port));
    return pressButton(setup, QStringLiteral("儲存 F4"));
  });
  // Answers are registered per dialog class, so this login answer waits until the setup dialog has
  // been answered first.
  answerLogin("ADMIN", "QARVO");
  form->FormShow();
  EXPECT_TRUE(form->session.connected());
  // No help page was touched in this test, so nothing is opened.
  EXPECT_TRUE(platformRecord.openedDocuments.empty());
  EXPECT_EQ(fileText(workingFolder() / "clientLogin.cfg"), "127.0.0.1\n\n" + std::to_string(port) + "\n");
}

TEST_F(LoginLoopTest, AnUnwritableAddressFileDoesNotStopTheLogin) {
  // A folder at the file's path makes writing the address file fail.
  std::filesystem::create_directory(workingFolder() / "clientLogin.cfg");
  auto form = makeForm();
  const int port = server().port();
  modal().answer("TClientSetupForm", [port](const ModalShown& setup) {
    static_cast<TClientSetupForm&>(setup.dialog).port->setText(QString::number(port));
    return pressButton(setup, QStringLiteral("儲存 F4"));
  });
  answerLogin("ADMIN", "QARVO");
  form->FormShow();
  EXPECT_TRUE(form->session.connected());
}

// The dialog comes back with the cursor in the password, the refused one
// selected so that what the agent types replaces it, wherever the focus was.
TEST_F(LoginLoopTest, AWrongPasswordShowsTheDialogAgain) {
  writeServerAddress();
  auto form = makeForm();
  modal().answer("TEmployeeLoginForm", [](const ModalShown& shown) {
    auto& dialog = static_cast<TEmployeeLoginForm&>(shown.dialog);
    dialog.id->setText(QStringLiteral("ADMIN"));
    dialog.password->setText(QStringLiteral("WRONG"));
    // Focus is moved away on purpose, to show the second dialog puts it back in the password
    // whatever was focused.
    dialog.serverButton->setFocus();
    return pressButton(shown, QStringLiteral("登入 F4"));
  });
  modal().answer("TEmployeeLoginForm", [](const ModalShown& shown) {
    auto& dialog = static_cast<TEmployeeLoginForm&>(shown.dialog);
    EXPECT_EQ(dialog.focusWidget(), dialog.password);
    EXPECT_EQ(dialog.password->selectedText(), QStringLiteral("WRONG"));
    // insert replaces the selection, so the field holds only QARVO if the refused password came
    // back selected.
    dialog.password->insert(QStringLiteral("QARVO"));
    return pressButton(shown, QStringLiteral("登入 F4"));
  });
  form->FormShow();
  EXPECT_EQ(modal().texts().count(QStringLiteral("密碼錯誤")), 1);
  EXPECT_EQ(modal().shown.size(), 3u);  // the dialog, the refusal, the dialog
  EXPECT_TRUE(form->session.connected());
}

TEST_F(LoginLoopTest, CancellingEndsWithoutASession) {
  writeServerAddress();
  auto form = makeForm();
  // Only the show triggers the login loop here; the events must be processed for it to run and
  // close the window.
  modal().press("TEmployeeLoginForm", QStringLiteral("離開 Esc"));
  // The login loop runs once the window is on the screen; cancelling closes it.
  form->show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->session.connected());
  EXPECT_EQ(modal().shown.size(), 1u);
  EXPECT_FALSE(form->Timer1.isActive());
  // Without a session the permission-governed actions stay disabled.
  EXPECT_FALSE(form->insertAction->isEnabled());
}

TEST_F(LoginLoopTest, RefusedVersionStartsTheUpdaterOrSaysSo) {
  // The updater is created only on the second pass and stays in the folder, so the false case must
  // run first.
  for (const bool withUpdater : {false, true}) {
    SCOPED_TRACE(withUpdater ? "with the updater" : "without the updater");
    const std::filesystem::path updater = workingFolder() / "TolvarUpdate";
    if (withUpdater) {
      touch(updater);
      // owner_all gives the owner execute permission, so the updater can be started.
      std::filesystem::permissions(updater, std::filesystem::perms::owner_all);
    }
    // The peer answers the login with one framed int32, -3, and then stalls.
    ScriptedPeer peer({ScriptedPeer::framed(ScriptedPeer::int32(-3))}, ScriptedPeer::End::Stall);
    ServerAddressSettings settings;
    settings.serverPort = peer.port();
    ASSERT_TRUE(writeAddressFile((workingFolder() / addressFileName).string(), settings));
    auto form = makeForm();
    // Clears what makeForm and the previous pass recorded, so the counts below belong to this pass
    // only.
    modal().shown.clear();
    platformRecord.startedPrograms.clear();
    answerLogin("ADMIN", "QARVO");
    form->FormShow();
    EXPECT_FALSE(form->session.connected());
    if (withUpdater) {
      EXPECT_EQ(platformRecord.startedPrograms, std::vector<std::string>{updater.string()});
      // Only the login dialog was shown; starting the updater brings no box.
      EXPECT_EQ(modal().shown.size(), 1u);
    } else {
      EXPECT_TRUE(platformRecord.startedPrograms.empty());
      EXPECT_EQ(modal().count(QStringLiteral("版本錯誤, 請更新版本.")), 1);
    }
  }
}

// A login the server closes unanswered is no wrong password: the agent is
// told to try again later, and the dialog comes back.
TEST_F(LoginLoopTest, ALoginClosedUnansweredSaysTheServerDidNotAnswer) {
  // One empty reply and then a close: the login request is read but never answered.
  ScriptedPeer peer({""}, ScriptedPeer::End::Close);
  ServerAddressSettings settings;
  settings.serverPort = peer.port();
  ASSERT_TRUE(writeAddressFile((workingFolder() / addressFileName).string(), settings));
  auto form = makeForm();
  modal().shown.clear();
  answerLogin("ADMIN", "QARVO");
  // The box is answered after a screenshot of it is kept.
  modal().answer("", [](const ModalShown& box) {
    keepScreenshot(box.dialog, QStringLiteral("login_unanswered"));
    return pressButton(box, QStringLiteral("確定"));
  });
  // After the box the login dialog comes back; leaving it ends the loop, so FormShow returns.
  modal().press("TEmployeeLoginForm", QStringLiteral("離開 Esc"));
  form->FormShow();
  EXPECT_EQ(modal().count(QStringLiteral("伺服器沒有回應, 請稍後再試.")), 1);
  EXPECT_EQ(modal().count(QStringLiteral("密碼錯誤")), 0);
  // Exactly one request shows the client did not retry the login by itself.
  EXPECT_EQ(peer.requestsSeen(), 1);
  EXPECT_FALSE(form->session.connected());
}

// One permission mask and the enabled state it should give each control.
struct PermissionCase {
  int32_t mask;
  bool insert, remove, print, deals, settings;
};

TEST_F(LoginLoopTest, ActionsFollowThePermissionBits) {
  // The first mask allows only the login; the second adds properties and deals; the third allows
  // deleting, printing and advanced settings.
  const PermissionCase cases[] = {
      {permLogin, false, false, false, false, false},
      {permLogin | permAddProperty | permDeals, true, false, false, true, false},
      {permLogin | permDeleteProperty | permPrintProperty | permAdvancedSettings, false, true, true, false, true},
  };
  int n = 0;
  for (const PermissionCase& c : cases) {
    // Every case adds an employee to the same server, so each one gets its own id: CLERK1, CLERK2,
    // CLERK3.
    const std::string id = "CLERK" + std::to_string(++n);
    addEmployee(id, "PW", c.mask);
    auto form = loggedInForm(QString::fromStdString(id), "PW");
    SCOPED_TRACE(id);
    EXPECT_EQ(form->insertAction->isEnabled(), c.insert);
    EXPECT_EQ(form->insertButton->isEnabled(), c.insert);
    EXPECT_EQ(form->deleteAction->isEnabled(), c.remove);
    EXPECT_EQ(form->printAction->isEnabled(), c.print);
    EXPECT_EQ(form->historyButton->isEnabled(), c.deals);
    EXPECT_EQ(form->rentButton->isEnabled(), c.deals);
    EXPECT_EQ(form->settingButton->isEnabled(), c.settings);
    // The paging actions follow the first search's reply (nothing to page here).
    for (QAction* always : {form->updateAction, form->searchBuildingAction, form->helpAction, form->exitAction})
      EXPECT_TRUE(always->isEnabled()) << always->text().toStdString();
    for (QPushButton* always : {form->empMsgButton, form->passwordButton, form->reconnectButton})
      EXPECT_TRUE(always->isEnabled()) << always->text().toStdString();
  }
}

}  // namespace
