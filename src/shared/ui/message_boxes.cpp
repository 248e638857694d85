/*
 * Builds the programs' notices and questions on two dialog classes. A notice is a TYesNoForm with
 * No hidden and Yes recaptioned and centred, a question keeps both buttons, and the warning is a
 * TWarningForm. Modal boxes run through execModal and are reduced to a bool. The unfocused notice
 * goes to showUnfocused unless a test's answerer is installed.
 */
#include "shared/ui/message_boxes.h"

#include <QLabel>
#include <QPushButton>

#include "shared/ui/form_building.h"
#include "shared/ui/modal_seam.h"
#include "shared/ui/unfocused_window.h"
#include "shared/ui/warning_form.h"
#include "shared/ui/yes_no_form.h"

namespace {

// Short questions sit lower in the label area.
constexpr int shortQuestionBytes = 50;
constexpr int shortQuestionTop = 40;
// Left edge that centres the single button of a notice.
constexpr int singleButtonLeft = 220;

void makeNotice(TYesNoForm& form, const QString& message) {
  form.msg->setText(message);
  form.NoButton->hide();
  form.YesButton->setText(form.Memo1.first());
  form.YesButton->move(singleButtonLeft, form.YesButton->y());
}

}  // namespace

// Each code point below 0x80 counts one byte and any other two: "確定 OK" gives 2+2+1+1+1 = 7.
int big5ByteLength(const QString& text) {
  int bytes = 0;
  for (char32_t c : text.toUcs4()) bytes += c < 0x80 ? 1 : 2;
  return bytes;
}

void showInfo(const QString& message, QWidget* owner) {
  TYesNoForm form(owner);
  makeNotice(form, message);
  execModal(form);
}

void showInfoUnfocused(const QString& message, QWidget& home) {
  // A test's answerer answers it as any notice.
  if (modalAnswererInstalled()) {
    showInfo(message, &home);
    return;
  }
  // Not deleted here: showUnfocused makes the form delete itself on closing, and this call returns
  // before the user answers.
  auto* form = new TYesNoForm(&home);
  makeNotice(*form, message);
  showUnfocused(*form, home);
}

bool confirmYesNo(const QString& message, QWidget* owner, bool yesFirst) {
  TYesNoForm form(owner);
  form.msg->setText(message);
  // A question under 50 bytes is moved down to y=40; for example, 24 Chinese characters give 48.
  if (big5ByteLength(message) < shortQuestionBytes)
    form.msg->move(form.msg->x(), shortQuestionTop);
  // The form's own tab order puts No first, so No takes the focus unless yesFirst swaps the two.
  if (yesFirst) setTabOrderOf(form, form.YesButton, form.NoButton);
  // Both No (ModalResult::no) and closing (cancel) give false.
  return execModal(form) == ModalResult::ok;
}

bool confirmWarning(const QString& message, QWidget* owner, bool withYes) {
  TWarningForm form(owner);
  form.msg->setText(message);
  // The Yes button starts hidden; showing it before the dialog opens is what lets FormShow enable
  // F4.
  if (withYes) form.YesButton->show();
  return execModal(form) == ModalResult::ok;
}
