// The main window's timer: new messages and the idle close.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include "client/tables/typing.h"
#include "client/ui/big5_memo.h"
#include "main_window_fixture.h"
#include "support/wait_until.h"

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

// The agent is typing into a window when the timer finds a new message: the
// keys typed before and after the tick all land in that window, and the
// notice shows once the typing has paused.
TEST_F(SessionUpkeepTest, TheNewMessageNoticeWaitsUntilTheTypingPauses) {
  ASSERT_NO_FATAL_FAILURE(sendClerkMessage());
  auto form = loggedInForm();
  QDialog editor(form.get());
  auto* remark = new Big5Memo(&editor);
  (new QVBoxLayout(&editor))->addWidget(remark);
  editor.show();
  remark->setFocus();
  const QString notice = QStringLiteral("你有 1 個新信息.");

  typeText(remark, QStringLiteral("業主"));
  form->Timer1Timer();
  EXPECT_EQ(modal().count(notice), 0) << "not while the agent types";
  EXPECT_EQ(form->centralWidget()->palette().color(QPalette::Window), QColor(166, 202, 240));
  typeText(remark, QStringLiteral(" y急放"));  // a blank and a letter, which would answer a box
  QCoreApplication::processEvents();
  EXPECT_EQ(modal().count(notice), 0);
  EXPECT_TRUE(waitUntil([&] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return modal().count(notice) > 0;
  })) << "the notice never came";
  EXPECT_EQ(modal().count(notice), 1);
  EXPECT_EQ(remark->toPlainText(), QStringLiteral("業主 y急放"));
  // Announced once: later ticks stay silent until the list has been opened.
  form->Timer1Timer();
  QCoreApplication::processEvents();
  EXPECT_EQ(modal().count(notice), 1);
}

}  // namespace
