// A window the program raises by itself while the user types elsewhere: it
// does not take the keyboard, a modal dialog open meanwhile does not block
// it, and it takes the keyboard once the window typed in has closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/ui/yes_no_form.h"
#include "support/qt_app.h"
#include "support/wait_until.h"

namespace {

const QString notice = QStringLiteral("你有 1 個新信息.");

class UnfocusedWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureQtApp(); }

  static bool runEventsUntil(const std::function<bool()>& holds) {
    return waitUntil([&] {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      return holds();
    });
  }
  // Keys as the window system delivers them: to the focused window.
  static void type(const QString& text) {
    for (const QChar c : text) {
      QWindow* focused = QGuiApplication::focusWindow();
      ASSERT_NE(focused, nullptr);
      QTest::keyClick(focused, c.toLatin1());
    }
  }
  static TYesNoForm* shownNotice() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<TYesNoForm*>(window); box && box->isVisible()) return box;
    return nullptr;
  }
};

// Over a modal dialog being typed in: the keys stay the dialog's, and the
// notice, on top of the dialog, takes a click.
TEST_F(UnfocusedWindow, TheKeysStayInTheModalDialogAndTheNoticeTakesAClick) {
  ScopedModalAnswerer realDialogs{ModalAnswerer{}};
  QWidget main;
  main.show();
  QDialog editor(&main);
  auto* memo = new QLineEdit(&editor);
  (new QVBoxLayout(&editor))->addWidget(memo);
  QTimer::singleShot(0, &editor, [&] {
    ASSERT_TRUE(runEventsUntil([&] { return editor.isActiveWindow(); }));
    memo->setFocus();
    type(QStringLiteral("ab"));
    showInfoUnfocused(notice, main);
    TYesNoForm* box = shownNotice();
    ASSERT_NE(box, nullptr);
    type(QStringLiteral(" ny"));
    QCoreApplication::processEvents();
    EXPECT_EQ(memo->text(), QStringLiteral("ab ny"));
    EXPECT_TRUE(editor.isActiveWindow());
    EXPECT_EQ(box->parentWidget(), &editor) << "rests on the modal dialog, which would block it otherwise";
    const QPointer<TYesNoForm> clicked(box);
    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, Qt::NoModifier, box->YesButton->geometry().center());
    EXPECT_TRUE(runEventsUntil([&] { return !clicked || !clicked->isVisible(); })) << "the click did not close the notice";
    editor.done(QDialog::Rejected);
  });
  execModal(editor);
}

// Raised while an editor is typed in, the notice rests on the editor, moves
// onto a picker opened from it and back when the picker closes, the keyboard
// staying with the editor; once the editor closes, the notice rests on the
// main window and takes the keyboard.
TEST_F(UnfocusedWindow, TheNoticeFollowsTheDialogsAndTakesTheKeyboardOnceTheEditorCloses) {
  ScopedModalAnswerer realDialogs{ModalAnswerer{}};
  QWidget main;
  main.show();
  QDialog editor(&main);
  QPointer<TYesNoForm> box;
  QTimer::singleShot(0, &editor, [&] {
    ASSERT_TRUE(runEventsUntil([&] { return editor.isActiveWindow(); }));
    showInfoUnfocused(notice, main);
    box = shownNotice();
    ASSERT_TRUE(box);
    QDialog picker(&editor);
    QTimer::singleShot(0, &picker, [&] {
      EXPECT_TRUE(runEventsUntil([&] { return box && box->parentWidget() == &picker; })) << "not moved onto the picker";
      EXPECT_TRUE(picker.isActiveWindow());
      picker.done(QDialog::Rejected);
    });
    execModal(picker);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), &editor);
    EXPECT_TRUE(runEventsUntil([&] { return editor.isActiveWindow(); })) << "the editor did not get the keyboard back";
    EXPECT_FALSE(box->isActiveWindow());
    editor.done(QDialog::Rejected);
  });
  execModal(editor);
  ASSERT_TRUE(box) << "closed with the editor";
  EXPECT_EQ(box->parentWidget(), &main);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(runEventsUntil([&] { return box && box->isActiveWindow(); })) << "the notice did not take the keyboard";
  QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
  EXPECT_TRUE(runEventsUntil([&] { return !box || !box->isVisible(); }));
}

// Two notices open together: the second lies below and right of the first,
// so both can be read, and each keeps its place when it moves onto a dialog.
TEST_F(UnfocusedWindow, ASecondNoticeDoesNotHideTheFirst) {
  ScopedModalAnswerer realDialogs{ModalAnswerer{}};
  QWidget main;
  main.show();
  showInfoUnfocused(notice, main);
  const QPointer<TYesNoForm> first(shownNotice());
  ASSERT_TRUE(first);
  showInfoUnfocused(QStringLiteral("斷線了, 請從新連線."), main);
  QPointer<TYesNoForm> second;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<TYesNoForm*>(window); box && box != first && box->isVisible()) second = box;
  ASSERT_TRUE(second);
  EXPECT_GT(second->x(), first->x());
  EXPECT_GT(second->y(), first->y());
  const QPoint firstAt = first->pos();
  QDialog editor(&main);
  QTimer::singleShot(0, &editor, [&] {
    EXPECT_TRUE(runEventsUntil([&] { return first && first->parentWidget() == &editor; }));
    EXPECT_EQ(first->pos(), firstAt);
    editor.done(QDialog::Rejected);
  });
  execModal(editor);
  for (TYesNoForm* box : {first.data(), second.data()}) box->close();
}

// With an answerer installed (a test of a window), the notice is answered
// through the seam, as any box.
TEST_F(UnfocusedWindow, ATestsAnswererSeesTheNotice) {
  QString seen;
  ScopedModalAnswerer answerer([&](const ModalShown& shown) {
    seen = shown.text;
    return pressButton(shown, QStringLiteral("確定"));
  });
  QWidget main;
  showInfoUnfocused(notice, main);
  EXPECT_EQ(seen, notice);
  EXPECT_EQ(shownNotice(), nullptr);
}

}  // namespace
