// A window centred on its owner or on the screen lies wholly on the screen,
// also where no window manager would move it there.
#include <gtest/gtest.h>

#include <QDialog>
#include <QScreen>
#include <QWidget>

#include "shared/ui/form_building.h"
#include "support/qt_app.h"

namespace {

class WindowPlacement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureQtApp(); }
};

TEST_F(WindowPlacement, AFrameIsMovedOntoTheScreenOnlyAsFarAsNeeded) {
  const QRect screen(0, 0, 1024, 768);
  struct Case {
    const char* name;
    QRect frame;
    QPoint expected;
  };
  const Case cases[] = {
      {"inside stays", QRect(100, 50, 600, 400), QPoint(100, 50)},
      {"a few pixels past the top-left corner", QRect(-3, -4, 1022, 738), QPoint(0, 0)},
      {"past the right and bottom edges", QRect(700, 500, 559, 220), QPoint(465, 500)},
      {"past the bottom edge only", QRect(10, 700, 559, 220), QPoint(10, 548)},
      {"the screen's own size", QRect(5, 5, 1024, 768), QPoint(0, 0)},
      {"larger than the screen keeps its top-left corner on it", QRect(-50, -50, 1100, 800), QPoint(0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(keptOnScreen(c.frame, screen), c.expected) << c.name;
  EXPECT_EQ(keptOnScreen(QRect(1000, 900, 200, 100), QRect(1024, 0, 1280, 1024)), QPoint(1024, 900))
      << "a second screen to the right";
}

// The deal window opened over an editor smaller than itself, at the screen's
// corner: centred on the editor it would start above and left of the screen.
TEST_F(WindowPlacement, AWindowCentredOnASmallerOwnerAtTheCornerStaysOnTheScreen) {
  QWidget owner;
  owner.setGeometry(0, 0, 400, 300);
  owner.show();
  QDialog window(&owner);
  window.resize(600, 500);
  const QRect screen = window.screen()->availableGeometry();
  owner.move(screen.topLeft());
  centreOn(window, owner.frameGeometry().center());
  EXPECT_TRUE(screen.contains(window.frameGeometry())) << "at " << window.x() << "," << window.y();
  centreOnScreen(window);
  EXPECT_TRUE(screen.contains(window.frameGeometry()));
}

}  // namespace
