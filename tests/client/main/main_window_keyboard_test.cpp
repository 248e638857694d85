// The main window from the keyboard.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>

#include "client/search/ui/property_criteria_panel.h"
#include "main_window_fixture.h"
#include "shared/ui/big5_line_edit.h"

namespace {

class MainWindowKeyboard : public clienttest::MainWindowTest {};

// Typing at once after the login goes into the first criterion, not into the
// date of the employee search further down.
TEST_F(MainWindowKeyboard, AfterTheLoginTheCursorIsInTheFirstCriterion) {
  auto form = loggedInForm();
  form->show();
  EXPECT_EQ(form->focusWidget(), form->criteria->category)
      << (form->focusWidget() ? form->focusWidget()->metaObject()->className() : "no focus");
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
