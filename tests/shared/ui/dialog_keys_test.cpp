// The boxes run in their real modal loop and are answered with keys, clicks
// and the close box, as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "shared/ui/folder_select_form.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/ui/warning_form.h"
#include "shared/ui/yes_no_form.h"
#include "support/qt_app.h"

namespace {

// The result when the input left the box open (it is then closed this way).
constexpr int leftOpen = -100;

using Input = std::function<void(QWidget& box)>;

// The text is what makes letter keys work, e.g. "y" for Y; with no focused child, the box itself
// gets the keys.
Input key(Qt::Key key, const QString& text = QString()) {
  return [key, text](QWidget& box) {
    QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // A press that closed the box already ended its modal loop, so the release goes only to a box
    // still open.
    if (box.isVisible()) QApplication::sendEvent(target, &release);
  };
}

// Closing the window like its close box gives each form its own close result, 2 in every case
// below.
const Input closeBox = [](QWidget& box) { box.close(); };

// Tab has brought the focus to the chooser's button; Enter.
Input enterOn(QPushButton* TFolderSelectForm::*button) {
  // A pointer to member lets one input serve either button; the box is assumed to be a
  // TFolderSelectForm.
  return [button](QWidget& box) {
    (static_cast<TFolderSelectForm&>(box).*button)->setFocus();
    key(Qt::Key_Return)(box);
  };
}

Input click(const QString& caption) {
  // The caption must match exactly, shortcut marks like "(&Y)" included; when no button matches,
  // nothing is clicked and the box ends with leftOpen.
  return [caption](QWidget& box) {
    for (QPushButton* button : box.findChildren<QPushButton*>())
      if (button->isVisible() && button->text() == caption) button->click();
  };
}

// Once the modal loop has shown the box, makes it the active window and
// feeds it the input; a box the input left open is closed with leftOpen.
void feedWhenShown(const Input& input, bool* leftOpenSeen = nullptr) {
  // A zero-delay timer runs only once the event loop turns, that is after execModal has entered
  // its modal loop and shown the box, so it must be queued before the blocking call.
  QTimer::singleShot(0, qApp, [input, leftOpenSeen] {
    QWidget* box = QApplication::activeModalWidget();
    // A failed ASSERT returns only from this lambda; the modal loop then stays open with no box
    // found.
    ASSERT_NE(box, nullptr);
    box->activateWindow();
    // The box is made active so shortcuts and focus-based keys reach it as they would for a user.
    QApplication::setActiveWindow(box);
    input(*box);
    if (box->isVisible()) {
      if (leftOpenSeen) *leftOpenSeen = true;
      // Ending the loop with leftOpen keeps the test from hanging and lets a case expect that the
      // input did nothing.
      static_cast<QDialog*>(box)->done(leftOpen);
    }
  });
}

int runWith(QDialog& dialog, const Input& input) {
  feedWhenShown(input);
  return execModal(dialog);
}

// The expected result is an int so the same case list can hold modal results and, in the yes-no
// confirm, true and false.
struct KeyCase { const char* name; Input input; int expected; };

class DialogKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureQtApp(); }
};

// 1 is yes, 7 is no and 2 the close box; Enter answers No because the focus starts on that button.
TEST_F(DialogKeys, YesNoFormGivesTheModalResultOfEachKey) {
  const KeyCase cases[] = {
      {"F4", key(Qt::Key_F4), 1},          {"Y", key(Qt::Key_Y, "y"), 1},
      {"N", key(Qt::Key_N, "n"), 7},       {"Esc", key(Qt::Key_Escape), 7},
      {"close box", closeBox, 2},          {"Yes button", click("是 F4 (&Y)"), 1},
      {"No button", click("否 Esc (&N)"), 7}, {"Enter on No", key(Qt::Key_Return, "\r"), 7},
  };
  for (const KeyCase& c : cases) {
    TYesNoForm form(nullptr);
    EXPECT_EQ(runWith(form, c.input), c.expected) << c.name;
  }
}

TEST_F(DialogKeys, ConfirmYesNoIsTrueOnlyForYes) {
  const KeyCase cases[] = {
      {"F4", key(Qt::Key_F4), true},     {"Y", key(Qt::Key_Y, "y"), true},
      {"N", key(Qt::Key_N, "n"), false}, {"Esc", key(Qt::Key_Escape), false},
      {"close box", closeBox, false},
  };
  for (const KeyCase& c : cases) {
    // The input is queued before confirmYesNo because that call blocks in its modal loop until the
    // box is answered.
    feedWhenShown(c.input);
    EXPECT_EQ(confirmYesNo(QStringLiteral("確定嗎?"), nullptr), static_cast<bool>(c.expected))
        << c.name;
  }
}

TEST_F(DialogKeys, InfoClosesOnEveryKeyAndItsButton) {
  const KeyCase cases[] = {
      {"F4", key(Qt::Key_F4), 0},     {"Y", key(Qt::Key_Y, "y"), 0},
      {"N", key(Qt::Key_N, "n"), 0},  {"Esc", key(Qt::Key_Escape), 0},
      {"close box", closeBox, 0},     {"button", click("確定"), 0},
  };
  // The expected value is not used here: showInfo gives no result, and a box that stayed open is
  // what would fail.
  for (const KeyCase& c : cases) {
    bool stayedOpen = false;
    feedWhenShown(c.input, &stayedOpen);
    showInfo(QStringLiteral("已完成"), nullptr);
    EXPECT_FALSE(stayedOpen) << c.name;
  }
}

TEST_F(DialogKeys, WarningConfirmsOnlyWithF4OrItsYesButton) {
  const KeyCase cases[] = {
      {"F4", key(Qt::Key_F4), 1},      {"Esc", key(Qt::Key_Escape), 2},
      {"close box", closeBox, 2},      {"Yes button", click("是, 確認 F4"), 1},
      {"No button", click("不是, 取消 Esc"), 2},
  };
  for (const KeyCase& c : cases) {
    TWarningForm form(nullptr);
    // The yes button is shown by hand; without it, the form ignores F4, as the next test proves.
    form.YesButton->show();
    EXPECT_EQ(runWith(form, c.input), c.expected) << c.name;
  }
  feedWhenShown(key(Qt::Key_Escape));
  EXPECT_FALSE(confirmWarning(QStringLiteral("還原?"), nullptr));
  feedWhenShown(key(Qt::Key_F4));
  EXPECT_TRUE(confirmWarning(QStringLiteral("還原?"), nullptr));
}

// The same form runs twice: F4 leaves it open and it ends with leftOpen, then Esc on its only
// button gives 2.
TEST_F(DialogKeys, WarningWithoutYesCannotBeConfirmed) {
  TWarningForm form(nullptr);
  EXPECT_EQ(runWith(form, key(Qt::Key_F4)), leftOpen);
  EXPECT_EQ(form.NoButton->text(), QStringLiteral("關閉 Esc"));
  EXPECT_EQ(runWith(form, key(Qt::Key_Escape)), 2);
}

TEST_F(DialogKeys, FolderChooserGivesOneForF4AndTwoOtherwise) {
  const KeyCase cases[] = {
      {"F4", key(Qt::Key_F4), 1},          {"Esc", key(Qt::Key_Escape), 2},
      {"close box", closeBox, 2},          {"OK button", click("確定 F4"), 1},
      {"Cancel button", click("取消 Esc"), 2},
      {"Enter on OK", enterOn(&TFolderSelectForm::saveButton), 1},
      {"Enter on Cancel", enterOn(&TFolderSelectForm::exitButton), 2},
      {"Enter in the folder list", key(Qt::Key_Return), leftOpen},
  };
  for (const KeyCase& c : cases) {
    TFolderSelectForm form(nullptr);
    EXPECT_EQ(runWith(form, c.input), c.expected) << c.name;
  }
}

}  // namespace
