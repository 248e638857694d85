// The main window from the keyboard.
#include <gtest/gtest.h>

#include <QComboBox>

#include "client/search/ui/property_criteria_panel.h"
#include "main_window_fixture.h"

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

}  // namespace
