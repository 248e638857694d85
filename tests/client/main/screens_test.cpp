// Renders the session's windows to PNG files, kept in KESTRELON_SCREENSHOT_DIR
// to be looked at: Chinese shows, nothing is cut off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "client/session/ui/client_setup_form.h"
#include "client/session/ui/password_form.h"
#include "client/tables/screenshot.h"
#include "main_window_fixture.h"
#include "support/wait_until.h"

namespace {

class ScreensTest : public clienttest::MainWindowTest {
 protected:
  void save(QWidget& window, const QString& name) {
    window.show();
    EXPECT_TRUE(keepScreenshot(window, name)) << name.toStdString();
    window.hide();
  }
};

TEST_F(ScreensTest, RendersTheSessionWindows) {
  auto form = loggedInForm();
  form->setWindowState(Qt::WindowNoState);
  // The window fits the 1024 x 768 screen it was laid out for, with a page
  // of results and the selection hint shown, so nothing is cut off there.
  EXPECT_LE(form->minimumSizeHint().width(), 1024);
  form->resize(1024, 740);
  EXPECT_EQ(form->width(), 1024);
  save(*form, QStringLiteral("main_window"));

  TEmployeeLoginForm login(form->platform, form->session.workingFolder);
  login.id->setText(QStringLiteral("ADMIN"));
  login.password->setText(QStringLiteral("QARVO"));
  login.setWindowTitle(form->windowTitle());
  save(login, QStringLiteral("login_dialog"));

  TClientSetupForm setup(form->platform, form->session.workingFolder);
  setup.domain->setText(QStringLiteral("server.agency.example"));
  save(setup, QStringLiteral("address_dialog"));

  TPasswordForm password;
  password.currentPassword = QStringLiteral("QARVO");
  save(password, QStringLiteral("password_dialog"));
}

// The employee list of the employee/date search, filled after login, shows
// a name of three characters whole (it showed "陳大文" as "陳大").
TEST_F(ScreensTest, TheEmployeeListShowsWholeNames) {
  addEmployee("CHAN", "PW", permLogin, big5("陳大文"));
  addEmployee("WONG", "PW", permLogin, big5("黃小明先生"));
  // Shown first, as a user starts it: the login fills the list later.
  writeServerAddress();
  auto form = makeForm();
  answerLogin(QStringLiteral("ADMIN"), QStringLiteral("QARVO"));
  form->resize(1024, 740);
  form->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->session.connected() && form->updateEmployee->count() > 2; },
                              static_cast<int>(stateDeadline.count())))
      << "the login never filled the employee list";
  QApplication::processEvents();
  QComboBox& list = *form->updateEmployee;
  ASSERT_GE(list.findText(QStringLiteral("黃小明先生")), 0);
  for (const QString& name : {QStringLiteral("陳大文"), QStringLiteral("黃小明先生")}) {
    list.setCurrentIndex(list.findText(name));
    EXPECT_GE(list.width(), list.fontMetrics().horizontalAdvance(name) + 26) << name.toStdString();
  }
  EXPECT_LE(form->minimumSizeHint().width(), 1024);
  save(*form, QStringLiteral("main_window_employees"));
}

}  // namespace
