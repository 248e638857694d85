// Where the keyboard goes when a modal dialog closes: to the dialog still open
// beneath it, or else to the window it was shown over, so the user types on
// without a click, also where no window manager hands the focus back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "shared/ui/modal_seam.h"
#include "support/qt_app.h"

namespace {

class ModalFocus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureQtApp(); }

  // Shows the dialog modally and closes it as soon as its loop runs; what
  // runs first (a dialog of its own) is `inside`.
  static int runAndClose(QDialog& dialog, const std::function<void()>& inside = {}) {
    QTimer::singleShot(0, &dialog, [&dialog, inside] {
      if (inside) inside();
      dialog.done(1);
    });
    return execModal(dialog);
  }

  static QWidget* activeAfterEvents() {
    QApplication::processEvents();
    return QApplication::activeWindow();
  }
};

TEST_F(ModalFocus, TheOwnerTakesTheKeyboardBackFromABox) {
  QWidget main;
  main.show();
  QDialog box(&main);
  runAndClose(box);
  EXPECT_EQ(activeAfterEvents(), &main);
}

TEST_F(ModalFocus, ABoxOwnedByTheMainWindowGivesTheKeyboardToTheDialogStillOpen) {
  // A box the session's timer raises over the main window while an editor is open.
  QWidget main;
  main.show();
  QDialog editor(&main);
  QDialog box(&main);
  QWidget* activeAfterBox = nullptr;
  runAndClose(editor, [&] {
    runAndClose(box);
    activeAfterBox = activeAfterEvents();
  });
  EXPECT_EQ(activeAfterBox, &editor);
}

}  // namespace
