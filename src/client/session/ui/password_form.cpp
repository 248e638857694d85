/*
 * Builds the change-password dialog: old, new and confirm boxes, all masked, with OK and Cancel
 * buttons. Before each show, FormShow hides the old-password row when currentPassword is empty, so
 * a first password needs no old one. okButtonClick checks the two new entries, then the old one
 * against currentPassword. On success it stores the new text in currentPassword and closes with
 * ok, and the caller can read the new password from that field.
 */
#include "client/session/ui/password_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/session/ui/session_messages.h"
#include "client/ui/typed_entries.h"
#include "shared/ui/big5_text.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_results.h"

TPasswordForm::TPasswordForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("更改密碼"));
  keepsTypedEntries(*this);
  setFont(formFont(16, false));
  oldLabel = plainLabel(QStringLiteral("舊密碼:"), this);
  oldPassword = new QLineEdit(this);
  newPassword = new QLineEdit(this);
  verifyPassword = new QLineEdit(this);
  for (QLineEdit* edit : {oldPassword, newPassword, verifyPassword}) {
    maskAsPassword(*edit);
    acceptBig5Only(*edit);
    edit->installEventFilter(this);
  }
  auto* fields = new QGridLayout;
  fields->addWidget(oldLabel, 0, 0);
  fields->addWidget(oldPassword, 0, 1);
  fields->addWidget(plainLabel(QStringLiteral("新密碼:"), this), 1, 0);
  fields->addWidget(newPassword, 1, 1);
  fields->addWidget(plainLabel(QStringLiteral("確認新密碼:"), this), 2, 0);
  fields->addWidget(verifyPassword, 2, 1);

  okButton = new QPushButton(QStringLiteral("確定"), this);
  NoButton = new QPushButton(QStringLiteral("取消"), this);
  // Enter on a button that has the focus presses it; Enter in the boxes is
  // taken by eventFilter first.
  for (QPushButton* button : {okButton, NoButton}) button->setFont(buttonFont());
  connect(okButton, &QPushButton::clicked, this, &TPasswordForm::okButtonClick);
  connect(NoButton, &QPushButton::clicked, this, &TPasswordForm::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(NoButton);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addStretch();
  layout->addLayout(buttons);
  // The tab order runs old, new, confirm, which is the order eventFilter follows for Enter.
  setTabOrder(oldPassword, newPassword);
  setTabOrder(newPassword, verifyPassword);
  resize(444, 268);
}

// Re-applies acceptBig5Only to the three boxes with the true flag, as the login form does for its
// own boxes.
void TPasswordForm::forceUpperCase() {
  for (QLineEdit* edit : {oldPassword, newPassword, verifyPassword}) acceptBig5Only(*edit, true);
}

void TPasswordForm::FormShow() {
  const bool hasPassword = !currentPassword.isEmpty();
  oldLabel->setVisible(hasPassword);
  oldPassword->setVisible(hasPassword);
  centreOnScreen(*this);
}

void TPasswordForm::showEvent(QShowEvent* event) {
  // FormShow runs before QDialog's own show handling, so the old row's visibility and the centring
  // are set before the dialog appears.
  FormShow();
  QDialog::showEvent(event);
}

// Mismatched new passwords are reported before a wrong old one.
void TPasswordForm::okButtonClick() {
  // Texts are compared as typed, without trimming; two empty new boxes match and set an empty
  // password, which hides the old row at the next show.
  if (newPassword->text() != verifyPassword->text()) {
    showInfo(sessionMessage::newPasswordsDiffer, this);
    return;
  }
  if (!currentPassword.isEmpty() && oldPassword->text() != currentPassword) {
    showInfo(sessionMessage::oldPasswordWrong, this);
    return;
  }
  // currentPassword changes only here, after both checks pass; a cancel leaves it as it was.
  currentPassword = newPassword->text();
  done(ModalResult::ok);
}

void TPasswordForm::reject() { done(ModalResult::cancel); }

// Enter moves on from the first two boxes and confirms from the last.
bool TPasswordForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
  if (watched == verifyPassword) {
    okButtonClick();
    return true;
  }
  if (watched == oldPassword || watched == newPassword) {
    // focusNextChild follows the constructor's tab order and skips a hidden old box, so Enter in
    // the new box reaches the confirm box.
    focusNextChild();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
