// Esc with a list dropped down or a calendar open closes only that; the
// next Esc closes the window through its action. Keys go through the
// shortcut map as a user's do.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include "shared/ui/form_building.h"
#include "support/qt_app.h"
#include "support/wait_until.h"

namespace {

struct PopupCase {
  const char* name;
  // Makes the control in the dialog and opens its popup.
  std::function<void(QDialog&)> open;
};

void showActive(QDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, static_cast<int>(stateDeadline.count())));
}

void dropDownList(QDialog& dialog) {
  auto* list = new QComboBox(&dialog);
  list->addItems({QStringLiteral("所有"), QStringLiteral("沙田")});
  dialog.layout()->addWidget(list);
  showActive(dialog);
  list->setFocus();
  list->showPopup();
}

void openCalendar(QDialog& dialog) {
  auto* picker = new QDateTimeEdit(QDateTime::currentDateTime(), &dialog);
  picker->setCalendarPopup(true);
  dialog.layout()->addWidget(picker);
  showActive(dialog);
  picker->setFocus();
  // A click on the arrow at its right end opens the calendar.
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
}

class EscapeWithPopup : public testing::TestWithParam<PopupCase> {
 protected:
  void SetUp() override { ensureQtApp(); }
};

TEST_P(EscapeWithPopup, ClosesThePopupFirstAndThenTheWindow) {
  QDialog dialog;
  new QVBoxLayout(&dialog);
  QAction* close = dialogAction(dialog, QStringLiteral("關閉 Esc"), Qt::Key_Escape);
  int closed = 0;
  QObject::connect(close, &QAction::triggered, [&] { ++closed; dialog.done(2); });
  GetParam().open(dialog);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(dialog.isVisible());

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryPopup, EscapeWithPopup,
                         testing::Values(PopupCase{"DropDownList", dropDownList},
                                         PopupCase{"Calendar", openCalendar}),
                         [](const testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

}  // namespace
