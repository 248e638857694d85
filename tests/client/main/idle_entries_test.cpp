// The idle close while a window holds what the agent typed: the server's
// slot is freed at the tick, the typing stays, and its save logs in again and
// stores it; with nothing typed the client ends as it always did.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTableWidget>

#include <functional>

#include "client/main/main_window_fixture.h"
#include "client/property/property_form_fixture.h"
#include "client/tables/typing.h"
#include "client/ui/big5_memo.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_results.h"
#include "support/wait_until.h"

namespace {

const QString idleText = QStringLiteral("30分鐘沒有任何動作, 己自動斷線.");
const QString loggedInAgainText = QStringLiteral("30分鐘沒有任何動作, 己自動斷線; 現已重新登入.");

class IdleEntriesTest : public propertytest::PropertySeeding<clienttest::MainWindowTest> {
 protected:
  // The main window logged in, shown, with its grid on a stored flat.
  std::unique_ptr<TMainForm> mainOnAFlat() {
    flat = seedProperty("3");
    auto main = loggedInForm();
    main->show();
    for (int row = 0; row < main->grid->rowCount(); ++row)
      if (main->grid->item(row, 0)->text() == QString::number(flat)) main->grid->setCurrentCell(row, 1);
    return main;
  }
  // The timer's tick that finds the idle limit passed, as it fires inside
  // whichever window is open.
  static void idleTick(TMainForm& main) {
    main.session.idleTime = ClientSession::idleLimit;
    main.Timer1Timer();
  }
  // The answered dialog shown modally, as exec() shows it: the main
  // window's loop then knows a dialog is open above it.
  static TPropertyForm& shownModally(const ModalShown& shown) {
    shown.dialog.hide();
    shown.dialog.setModal(true);
    shown.dialog.show();
    return static_cast<TPropertyForm&>(shown.dialog);
  }
  // Lets the main window's loop run until the state holds.
  static bool runEventsUntil(const std::function<bool()>& holds) {
    return waitUntil([&] {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      return holds();
    });
  }
  // Lets the queued work of the main window's loop run.
  static void runQueuedEvents() {
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
  }

  oid_t flat = 0;
};

TEST_F(IdleEntriesTest, AnEditorHoldingTypedEntriesPastTheIdleLimitSavesThemAfterLoggingInAgain) {
  auto main = mainOnAFlat();
  const std::size_t logins = server().logins().count();
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    auto& form = shownModally(shown);
    typeText(form.remark, QStringLiteral("業主急放"));
    idleTick(*main);
    EXPECT_FALSE(main->session.connected());
    EXPECT_TRUE(waitUntil([&] { return server().logins().count() < logins; })) << "the slot is freed at the tick";
    // The agent is away: the main window's loop runs on, the editor stays.
    runQueuedEvents();
    EXPECT_EQ(modal().count(idleText), 0);
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(main->updateAction);

  EXPECT_EQ(storedProperty(flat).remark, big5("業主急放"));
  EXPECT_TRUE(main->session.connected());
  EXPECT_TRUE(main->Timer1.isActive());
  EXPECT_EQ(main->session.idleTime, 0);
  runQueuedEvents();
  EXPECT_EQ(modal().count(loggedInAgainText), 1) << "said once";
  EXPECT_EQ(modal().count(QStringLiteral("無法更改.")), 0);
  // The session goes on: no box of the idle close, the window stays, the
  // timer counts afresh.
  main->Timer1Timer();
  runQueuedEvents();
  EXPECT_EQ(modal().count(idleText), 0);
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(main->session.idleTime, TMainForm::normalInterval);
  EXPECT_EQ(modal().count(loggedInAgainText), 1);
}

// Typed after the tick, while the editor was still open, is typed too.
TEST_F(IdleEntriesTest, EntriesTypedAfterTheTickAreSavedToo) {
  auto main = mainOnAFlat();
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    auto& form = shownModally(shown);
    idleTick(*main);
    runQueuedEvents();
    form.key->setFocus();
    typeText(form.key, QStringLiteral("K1"));
    return pressButton(shown, QStringLiteral("儲存 F4"));
  });
  trigger(main->updateAction);
  EXPECT_EQ(storedProperty(flat).key, "K1");
  runQueuedEvents();
  EXPECT_EQ(modal().count(loggedInAgainText), 1);
}

// The agent throws the typing away: then the idle close comes.
TEST_F(IdleEntriesTest, EntriesCancelledAfterTheTickEndTheProgram) {
  auto main = mainOnAFlat();
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    auto& form = shownModally(shown);
    typeText(form.remark, QStringLiteral("不要了"));
    idleTick(*main);
    return ModalResult::cancel;
  });
  trigger(main->updateAction);
  EXPECT_TRUE(runEventsUntil([&] { return modal().count(idleText) > 0; })) << "the idle close never came";
  EXPECT_FALSE(main->isVisible());
  EXPECT_EQ(modal().count(loggedInAgainText), 0);
  EXPECT_NE(storedProperty(flat).remark, big5("不要了"));
}

// Nothing typed: a request of the open editor does not log in again, and the
// idle close comes once the editor has closed.
TEST_F(IdleEntriesTest, AnEditorWithNothingTypedDoesNotLogInAgain) {
  auto main = mainOnAFlat();
  const std::size_t logins = server().logins().count();
  modal().answer("TPropertyForm", [&](const ModalShown& shown) {
    auto& form = shownModally(shown);
    idleTick(*main);
    runQueuedEvents();
    EXPECT_EQ(modal().count(idleText), 0) << "not inside the editor";
    form.PageControl1->setCurrentIndex(TPropertyForm::salesPage);  // asks the server for the deals
    EXPECT_FALSE(main->session.connected());
    return ModalResult::cancel;
  });
  trigger(main->updateAction);
  EXPECT_TRUE(runEventsUntil([&] { return modal().count(idleText) > 0; })) << "the idle close never came";
  EXPECT_EQ(modal().count(idleText), 1);
  EXPECT_EQ(modal().count(QStringLiteral("斷線了, 請從新連線.")), 0);
  EXPECT_FALSE(main->isVisible());
  EXPECT_TRUE(waitUntil([&] { return server().logins().count() < logins; }));
}

TEST_F(IdleEntriesTest, AnIdleClientWithNothingOpenShowsTheBoxAndEnds) {
  auto main = mainOnAFlat();
  idleTick(*main);
  EXPECT_FALSE(main->session.connected());
  EXPECT_FALSE(main->Timer1.isActive());
  EXPECT_TRUE(runEventsUntil([&] { return modal().count(idleText) > 0; })) << "the idle close never came";
  EXPECT_EQ(modal().count(idleText), 1);
  EXPECT_FALSE(main->isVisible());
}

}  // namespace
