// The password change, help, the idle close around dialogs, and closing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "client/session/ui/password_form.h"
#include "main_window_fixture.h"
#include "server/handlers/session/session_registry.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;

const QString idleText = QStringLiteral("30分鐘沒有任何動作, 己自動斷線.");

class PasswordAndCloseTest : public clienttest::MainWindowTest {
 protected:
  // Lets the event loop run for a while, as the main window's loop would.
  static void runEventsFor(std::chrono::milliseconds span) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < span.count()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      std::this_thread::sleep_for(10ms);
    }
  }
  // Lets the event loop run until the state holds; false when it did not
  // within a deadline long enough for a loaded machine.
  static bool runEventsUntil(const std::function<bool()>& holds) {
    return waitUntil([&] {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      return holds();
    });
  }
  // Answers the password dialog with these texts and its 確定 button.
  void answerPassword(const QString& oldText, const QString& newText, const QString& verifyText,
                      std::function<void()> meanwhile = {}) {
    modal().answer("TPasswordForm", [=](const ModalShown& shown) {
      auto& dialog = static_cast<TPasswordForm&>(shown.dialog);
      dialog.oldPassword->insert(oldText);
      dialog.newPassword->insert(newText);
      dialog.verifyPassword->insert(verifyText);
      if (meanwhile) meanwhile();
      return pressButton(shown, QStringLiteral("確定"));
    });
  }
};

TEST_F(PasswordAndCloseTest, ChangesThePasswordAndReconnectsWithIt) {
  auto form = loggedInForm();
  // Typed in lower case; a message check runs while the dialog is open.
  answerPassword("qarvo", "newpw", "newpw", [&] { form->Timer1Timer(); });
  click(form->passwordButton);
  EXPECT_EQ(modal().count(QStringLiteral("密碼已成功更改.")), 1);
  EXPECT_EQ(stored().get<Employee>(server().adminOid()).password, "NEWPW");
  EXPECT_EQ(form->session.loginPassword, "NEWPW");
  EXPECT_EQ(form->session.currentEmployee.password, "QARVO");  // the session's copy is not the one written

  click(form->reconnectButton);
  EXPECT_EQ(modal().count(QStringLiteral("己成功連線")), 1);
}

TEST_F(PasswordAndCloseTest, RefusesMismatchedAndWrongPasswordsAndChangedRecords) {
  auto form = loggedInForm();
  // A mismatch is reported before a wrong old password; the dialog stays.
  answerPassword("WRONG", "A", "B");
  click(form->passwordButton);
  EXPECT_EQ(modal().count(QStringLiteral("兩個新密碼不相同.")), 1);
  EXPECT_EQ(modal().count(QStringLiteral("舊密碼錯誤.")), 0);
  answerPassword("WRONG", "A", "A");
  click(form->passwordButton);
  EXPECT_EQ(modal().count(QStringLiteral("舊密碼錯誤.")), 1);
  // A blank new password sends nothing.
  answerPassword("QARVO", "  ", "  ");
  click(form->passwordButton);
  // Changed by someone else while the dialog was open: refused, the old password stays.
  answerPassword("QARVO", "NEWPW", "NEWPW",
                 [&] { stored().change<Employee>(server().adminOid(), [](Employee& e) { ++e.version; }); });
  click(form->passwordButton);
  EXPECT_EQ(modal().count(QStringLiteral("密碼無法更改.")), 1);
  EXPECT_EQ(stored().get<Employee>(server().adminOid()).password, "QARVO");
  EXPECT_EQ(form->session.loginPassword, "QARVO");
}

TEST_F(PasswordAndCloseTest, ThePasswordDialogWithoutAPasswordAsksOnlyForTheNewOne) {
  TPasswordForm dialog;
  modal().answer("TPasswordForm", [](const ModalShown& shown) {
    EXPECT_FALSE(shown.text.contains(QStringLiteral("舊密碼:")));
    return pressButton(shown, QStringLiteral("確定"));
  });
  EXPECT_EQ(execModal(dialog), QDialog::Accepted);
  EXPECT_EQ(dialog.currentPassword, QString());
}

// An agent who tabs onto a button and presses Enter presses that button.
TEST_F(PasswordAndCloseTest, EnterOnTheFocusedButtonOfThePasswordDialogPressesIt) {
  const struct {
    const char* caption;
    int result;
  } cases[] = {{"確定", QDialog::Accepted}, {"取消", 2}};
  for (const auto& c : cases) {
    TPasswordForm dialog;
    modal().answer("TPasswordForm", [&](const ModalShown& shown) {
      dialog.newPassword->insert(QStringLiteral("NEW"));
      dialog.verifyPassword->insert(QStringLiteral("NEW"));
      QPushButton* button = QString::fromUtf8(c.caption) == dialog.okButton->text() ? dialog.okButton : dialog.NoButton;
      button->setFocus();
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(button, &enter);
      return shown.dialog.result();
    });
    EXPECT_EQ(execModal(dialog), c.result) << c.caption;
  }
}

TEST_F(PasswordAndCloseTest, TheIdleCloseWaitsUntilNoDialogIsOpen) {
  auto form = loggedInForm();
  QDialog editor(form.get());
  editor.setModal(true);
  editor.show();
  form->session.idleTime = 1'800'000;
  form->Timer1Timer();
  EXPECT_FALSE(form->session.connected());
  // The close is posted at once and looks again every 200 ms: within this
  // span it has found the dialog open at least once.
  runEventsFor(500ms);
  EXPECT_EQ(modal().count(idleText), 0);
  editor.hide();
  EXPECT_TRUE(runEventsUntil([&] { return modal().count(idleText) > 0; })) << "the idle close never came";
  EXPECT_EQ(modal().count(idleText), 1);
}

TEST_F(PasswordAndCloseTest, ATickDoesNotRunInsideARunningTick) {
  ASSERT_NO_FATAL_FAILURE(sendClerkMessage());

  auto form = loggedInForm();
  modal().answer("", [&](const ModalShown& box) {
    const int32_t before = form->session.idleTime;
    form->Timer1Timer();  // the box's own loop would fire the timer
    EXPECT_EQ(form->session.idleTime, before);
    return pressButton(box, QStringLiteral("確定"));
  });
  form->Timer1Timer();
  EXPECT_EQ(modal().count(QStringLiteral("你有 1 個新信息.")), 1);
  EXPECT_EQ(form->session.idleTime, 30'000);
}

TEST_F(PasswordAndCloseTest, HelpOpensTheIndexPageWhenItIsThere) {
  auto form = loggedInForm();
  trigger(form->helpAction);
  EXPECT_TRUE(platformRecord.openedDocuments.empty());
  const auto page = workingFolder() / "client_help" / "index.htm";
  std::filesystem::create_directories(page.parent_path());
  std::ofstream(page) << "help";
  trigger(form->helpAction);
  EXPECT_EQ(platformRecord.openedDocuments, std::vector<std::string>{page.string()});
}

TEST_F(PasswordAndCloseTest, ClosingLogsOut) {
  auto form = loggedInForm();
  const std::size_t logins = server().logins().count();
  trigger(form->exitAction);
  EXPECT_FALSE(form->session.connected());
  EXPECT_TRUE(waitUntil([&] { return server().logins().count() < logins; })) << "the server kept the session";
  EXPECT_EQ(server().logins().count(), logins - 1);
}

}  // namespace
