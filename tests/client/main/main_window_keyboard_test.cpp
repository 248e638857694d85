// The main window from the keyboard.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "client/search/ui/property_criteria_panel.h"
#include "client/property/property_form_fixture.h"
#include "main_window_fixture.h"
#include "shared/ui/big5_line_edit.h"

namespace {

class MainWindowKeyboard : public propertytest::PropertySeeding<clienttest::MainWindowTest> {};

// After the login the keyboard is in the results: the agent's first Down
// moves to the next flat and leaves the criteria (and the search) alone.
TEST_F(MainWindowKeyboard, AfterTheLoginTheFirstDownMovesThroughTheResults) {
  seedProperty("3");
  seedProperty("5");
  auto form = loggedInForm();
  form->show();
  EXPECT_EQ(form->focusWidget(), form->grid)
      << (form->focusWidget() ? form->focusWidget()->metaObject()->className() : "no focus");
  ASSERT_GE(form->grid->rowCount(), 2);
  const int category = form->criteria->category->currentIndex();
  const int row = form->grid->currentRow();
  QTest::keyClick(form->focusWidget(), Qt::Key_Down);
  EXPECT_EQ(form->grid->currentRow(), row + 1);
  EXPECT_EQ(form->criteria->category->currentIndex(), category);
}

// An agent who tabs onto a button of the search and presses Enter presses it.
TEST_F(MainWindowKeyboard, EnterOnAFocusedSearchButtonPressesIt) {
  struct Case {
    const char* name;
    std::function<QPushButton*(TMainForm&)> button;
    std::function<void(TMainForm&)> before;
    std::function<bool(TMainForm&)> pressed;
  };
  const Case cases[] = {
      {"尋找", [](TMainForm& f) { return f.criteria->queryButton; },
       [](TMainForm& f) { f.queryEmployeeButtonClick(); },
       [](TMainForm& f) { return !f.paging.byEmployee(); }},
      {"清除", [](TMainForm& f) { return f.criteria->clearButton; },
       [](TMainForm& f) { f.criteria->floor->setText(QStringLiteral("12")); },
       [](TMainForm& f) { return f.criteria->floor->text().isEmpty(); }},
      {"查詢", [](TMainForm& f) { return f.queryEmployeeButton; }, [](TMainForm& f) { f.queryButtonClick(); },
       [](TMainForm& f) { return f.paging.byEmployee(); }},
  };
  auto form = loggedInForm();
  form->show();
  for (const Case& c : cases) {
    QPushButton* button = c.button(*form);
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << c.name;
    c.before(*form);
    button->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(c.pressed(*form)) << c.name;
  }
}

}  // namespace
