// The main window's timer: new messages and the idle close.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPalette>
#include <QWidget>

#include "main_window_fixture.h"

namespace {

class SessionUpkeepTest : public clienttest::MainWindowTest {};

TEST_F(SessionUpkeepTest, TheSixtiethIdleTickKeepsTheSessionAndTheSixtyFirstEndsIt) {
  auto form = loggedInForm();
  for (int tick = 1; tick <= 60; ++tick) form->Timer1Timer();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->session.idleTime, 1'800'000);
  EXPECT_TRUE(form->session.connected());
  EXPECT_TRUE(form->Timer1.isActive());

  form->Timer1Timer();
  EXPECT_FALSE(form->session.connected());
  EXPECT_FALSE(form->Timer1.isActive());
  EXPECT_EQ(modal().count(QStringLiteral("30分鐘沒有任何動作, 己自動斷線.")), 0);  // posted, not yet shown
  QCoreApplication::processEvents();
  EXPECT_EQ(modal().count(QStringLiteral("30分鐘沒有任何動作, 己自動斷線.")), 1);
}

TEST_F(SessionUpkeepTest, ASearchResetsTheIdleCount) {
  auto form = loggedInForm();
  for (int tick = 1; tick <= 59; ++tick) form->Timer1Timer();
  form->queryButtonClick();
  for (int tick = 1; tick <= 5; ++tick) form->Timer1Timer();
  EXPECT_EQ(form->session.idleTime, 150'000);
  EXPECT_TRUE(form->session.connected());
}

TEST_F(SessionUpkeepTest, NewMessagesAreAnnouncedOnceUntilTheListIsOpened) {
  ASSERT_NO_FATAL_FAILURE(sendClerkMessage());

  auto form = loggedInForm();
  form->Timer1Timer();
  form->Timer1Timer();
  EXPECT_EQ(modal().count(QStringLiteral("你有 1 個新信息.")), 1);
  const auto colour = [&] { return form->centralWidget()->palette().color(QPalette::Window); };
  EXPECT_EQ(colour(), QColor(166, 202, 240));
  modal().result("TEmpMsgListForm", 2);
  form->empMsgButtonClick();
  EXPECT_NE(colour(), QColor(166, 202, 240));
  EXPECT_EQ(form->Timer1.interval(), TMainForm::normalInterval);
  // The list marked the message seen; counted as new again, it is announced again.
  stored().change<Employee>(server().adminOid(),
                            [](Employee& e) { e.messageDate = dbDateTime(e.messageDate.stamp - 60); });
  form->Timer1Timer();
  EXPECT_EQ(modal().count(QStringLiteral("你有 1 個新信息.")), 2);
}

}  // namespace
