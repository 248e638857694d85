// The contact dialog as its callers use it: texts put into the edits, the
// dialog shown, the record read back after OK.
#include "client/tables/ui/contact_form.h"

#include <gtest/gtest.h>

#include <QTest>

#include "client/tables/screenshot.h"
#include "client/tables/typing.h"
#include "platform/big5.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_seam.h"
#include "support/qt_app.h"

namespace {

class ContactForm : public ::testing::Test {
 protected:
  // The Qt application is made once for the whole suite, before any widget is built.
  static void SetUpTestSuite() { ensureQtApp(); }
};

// Shows the dialog and answers it: the input runs on the shown dialog, then
// save is pressed; every box it raises is noted and closed.
struct Answered {
  // Holds execModal's return for the form, which is 0 while it is still open.
  int result = 0;
  QStringList boxes;
};
Answered showAndSave(TContactForm& form, const std::function<void(TContactForm&)>& input) {
  Answered run;
  ScopedModalAnswerer answerer([&](const ModalShown& shown) {
    // Any other dialog is a message box: its text is noted and it is closed with 1.
    if (&shown.dialog != &form) {
      run.boxes.append(shown.text);
      return 1;
    }
    input(form);
    pressKey(form, Qt::Key_F4);
    // After F4 (save), result() is OK when the form closed, or 0 when a refusal kept it open.
    return form.result();
  });
  run.result = execModal(form);
  return run;
}

TEST_F(ContactForm, SavesTheTypedTextsFoldedToUpperCaseWithTheNameUntrimmed) {
  TContactForm form(nullptr);
  const Answered run = showAndSave(form, [](TContactForm& f) {
    typeText(f.name, QStringLiteral(" 陳大文 mr"));
    typeText(f.tel, QStringLiteral("9123 4567 ext"));
  });
  EXPECT_EQ(run.result, ModalResult::ok);
  EXPECT_TRUE(run.boxes.isEmpty());
  Contact contact;
  form.fillRecord(contact);
  // The leading space in the name is kept, and the Latin letters are folded to upper case.
  EXPECT_EQ(contact.name, big5(" 陳大文 MR"));
  EXPECT_EQ(contact.tel, "9123 4567 EXT");
  keepScreenshot(form, QStringLiteral("contact_form"));
}

TEST_F(ContactForm, ABlankNameIsRefusedAndTheDialogStays) {
  // An empty text, ASCII spaces and the ideographic space U+3000 all count as blank.
  for (const QString& name : {QString(), QStringLiteral("   "), QStringLiteral("\u3000")}) {
    TContactForm form(nullptr);
    const Answered run = showAndSave(form, [&](TContactForm& f) { f.name->setText(name); });
    EXPECT_EQ(run.result, 0) << "the dialog must stay open";
    EXPECT_EQ(run.boxes, QStringList{QStringLiteral("請輸入名稱")});
    EXPECT_TRUE(form.name->hasFocus() || form.focusWidget() == form.name);
  }
}

TEST_F(ContactForm, AnEmptyTelephoneIsAccepted) {
  TContactForm form(nullptr);
  const Answered run = showAndSave(form, [](TContactForm& f) { f.name->setText(QStringLiteral("李")); });
  EXPECT_EQ(run.result, ModalResult::ok);
  // The record starts out filled, so the check shows fillRecord writes the empty telephone over
  // it.
  Contact contact{"old", "old"};
  form.fillRecord(contact);
  EXPECT_EQ(contact.tel, "");
}

TEST_F(ContactForm, EscAndTheCloseBoxCancel) {
  for (bool viaKey : {true, false}) {
    TContactForm form(nullptr);
    ScopedModalAnswerer answerer([&](const ModalShown&) {
      if (viaKey) pressKey(form, Qt::Key_Escape);
      else form.close();
      return form.result();
    });
    EXPECT_EQ(execModal(form), ModalResult::cancel) << viaKey;
  }
}

TEST_F(ContactForm, TextWithoutABig5FormIsRefusedAtTheEdit) {
  TContactForm form(nullptr);
  form.show();
  typeText(form.name, QStringLiteral("王"));
  // The emoji has no Big5 form, so the edit keeps only the earlier character.
  typeText(form.name, QStringLiteral("😀"));
  EXPECT_EQ(form.name->text(), QStringLiteral("王"));
}

}  // namespace
