// The boxes the session timer raises while the agent types into the property
// editor: the new-message notice and the lost connection. Keys go where the
// window system sends them (to the focused window), the editor runs its own
// modal loop, and the timer ticks for real: every key lands in the remark,
// the boxes stay shown, and each can still be clicked or answered once
// chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>

#include "client/main/main_window_fixture.h"
#include "client/property/property_form_fixture.h"
#include "client/ui/big5_memo.h"
#include "shared/ui/modal_results.h"
#include "shared/ui/yes_no_form.h"
#include "support/wait_until.h"

namespace {

using std::chrono::milliseconds;

const QString noticeText = QStringLiteral("你有 1 個新信息.");
const QString lostText = QStringLiteral("斷線了, 請從新連線.");

// A pause of the agent's within the 2.5 to 3.5 s the agents were seen to take.
constexpr milliseconds agentPause{2600};
constexpr milliseconds betweenKeys{40};

class TimerBoxesWhileTyping : public propertytest::PropertySeeding<clienttest::MainWindowTest> {
 protected:
  // A box run in a modal loop of its own would hold the test's typing until
  // it is closed: it fails the test and is closed instead.
  void SetUp() override {
    PropertySeeding::SetUp();
    QObject::connect(&modalBoxWatch_, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<TYesNoForm*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << "a modal box: " << box->msg->text().toStdString();
        box->done(ModalResult::cancel);
      }
    });
    modalBoxWatch_.start(200);
  }

  // The main window logged in, shown, with its grid on a stored flat and a
  // clerk's message waiting.
  std::unique_ptr<TMainForm> mainOnAFlat() {
    EXPECT_NO_FATAL_FAILURE(sendClerkMessage());
    const oid_t flat = seedProperty("3");
    auto main = loggedInForm();
    main->show();
    for (int row = 0; row < main->grid->rowCount(); ++row)
      if (main->grid->item(row, 0)->text() == QString::number(flat)) main->grid->setCurrentCell(row, 1);
    return main;
  }

  // Runs the script inside the editor opened by 更改 F3, in the editor's own
  // modal loop; the script closes it.
  static void insideEditor(TMainForm& main, const std::function<void(TPropertyForm&)>& script) {
    QTimer::singleShot(0, [&] {
      TPropertyForm* editor = nullptr;
      const bool open = runEventsUntil([&] {
        editor = qobject_cast<TPropertyForm*>(QApplication::activeModalWidget());
        return editor && editor->isActiveWindow();
      });
      if (!open) {
        ADD_FAILURE() << "the editor did not open";
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        return;
      }
      script(*editor);
      editor->done(ModalResult::cancel);
    });
    trigger(main.updateAction);
  }

  // Keys as the window system delivers them: to whichever window has the
  // keyboard focus.
  static void type(const QString& text) {
    for (const QChar c : text) {
      QWindow* focused = QGuiApplication::focusWindow();
      ASSERT_NE(focused, nullptr) << "no window has the keyboard";
      if (c == u'\n') QTest::keyClick(focused, Qt::Key_Return);
      else QTest::keyClick(focused, c.toLatin1());
      runEventsFor(betweenKeys);
    }
  }

  // Types one key after another until the state holds (or the cap passes);
  // what was typed.
  static QString typeUntil(const std::function<bool()>& holds) {
    QString typed;
    const QString keys = QStringLiteral("steady typing n y ");
    const auto giveUp = std::chrono::steady_clock::now() + stateDeadline;
    while (!holds() && std::chrono::steady_clock::now() < giveUp) {
      const QString key = keys.at(typed.size() % keys.size());
      type(key);
      typed += key;
    }
    return typed;
  }

  static void runEventsFor(milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  static bool runEventsUntil(const std::function<bool()>& holds) {
    return waitUntil([&] {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      return holds();
    });
  }

  // The box on the screen with this text, or null.
  static TYesNoForm* shownBox(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<TYesNoForm*>(window);
      if (box && box->isVisible() && box->msg->text() == text) return box;
    }
    return nullptr;
  }

 private:
  QTimer modalBoxWatch_;
};

TEST_F(TimerBoxesWhileTyping, EveryKeyLandsInTheRemarkAndTheBoxesStayShown) {
  auto main = mainOnAFlat();
  ScopedModalAnswerer realDialogs{ModalAnswerer{}};
  QString typed;
  insideEditor(*main, [&](TPropertyForm& editor) {
    editor.remark->setFocus();
    // The agent types, pauses, and types on: the notice opens in the pause.
    const QString first = QStringLiteral("abc ");
    ASSERT_NO_FATAL_FAILURE(type(first));
    typed += first;
    main->Timer1.setInterval(250);
    runEventsFor(agentPause);
    ASSERT_TRUE(runEventsUntil([] { return shownBox(noticeText) != nullptr; })) << "the notice never came";
    const QString second = QStringLiteral("defghijklm n y\n");
    ASSERT_NO_FATAL_FAILURE(type(second));
    typed += second;

    // The server goes away under steady typing.
    server().stopServing();
    typed += typeUntil([] { return shownBox(lostText) != nullptr; });
    const QString third = QStringLiteral("n y \n");
    ASSERT_NO_FATAL_FAILURE(type(third));
    typed += third;
    runEventsFor(agentPause);
    const QString last = QStringLiteral("opq");
    ASSERT_NO_FATAL_FAILURE(type(last));
    typed += last;

    EXPECT_EQ(editor.remark->toPlainText(), typed);
    EXPECT_TRUE(editor.isActiveWindow()) << "the editor lost the keyboard";
    TYesNoForm* notice = shownBox(noticeText);
    TYesNoForm* lost = shownBox(lostText);
    ASSERT_NE(notice, nullptr) << "the notice was closed by the typing";
    ASSERT_NE(lost, nullptr) << "the lost connection was closed by the typing";

    // Over the open editor both can be clicked; a click on the button, or
    // Enter once the box has the keyboard, closes it.
    const QPointer<TYesNoForm> clicked(notice);
    const QPoint button = notice->YesButton->geometry().center();
    QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
    EXPECT_TRUE(runEventsUntil([&] { return !clicked || !clicked->isVisible(); })) << "the click did not reach the notice";
    const QPointer<TYesNoForm> answered(lost);
    lost->activateWindow();
    ASSERT_TRUE(runEventsUntil([&] { return QGuiApplication::focusWindow() == lost->windowHandle(); }));
    QTest::keyClick(lost->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(runEventsUntil([&] { return !answered || !answered->isVisible(); })) << "Enter did not answer the box";
  });
  EXPECT_EQ(modal().count(noticeText) + modal().count(lostText), 0) << "shown through the seam, not on the screen";
}

// The box waits beside the window typed in; once that window has closed, the
// keyboard goes to the box, and it is the main window's, not gone with the
// editor.
TEST_F(TimerBoxesWhileTyping, TheBoxTakesTheKeyboardOnceTheEditorHasClosed) {
  auto main = mainOnAFlat();
  ScopedModalAnswerer realDialogs{ModalAnswerer{}};
  insideEditor(*main, [&](TPropertyForm& editor) {
    editor.remark->setFocus();
    main->Timer1.setInterval(250);
    ASSERT_TRUE(runEventsUntil([] { return shownBox(noticeText) != nullptr; })) << "the notice never came";
    EXPECT_TRUE(editor.isActiveWindow());
  });
  TYesNoForm* notice = shownBox(noticeText);
  ASSERT_NE(notice, nullptr) << "the notice went with the editor";
  EXPECT_TRUE(runEventsUntil([&] { return notice->isActiveWindow(); })) << "the notice did not take the keyboard";
  const QPointer<TYesNoForm> answered(notice);
  QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
  EXPECT_TRUE(runEventsUntil([&] { return !answered || !answered->isVisible(); })) << "Esc did not close the notice";
}

}  // namespace
