/*
 * A fixed-size box with a wrapping bold message and Yes and No buttons bound to actions. F4 and
 * plain Y end it with ModalResult::ok, Escape and plain N with ModalResult::no, the close box with
 * cancel. No is first in the tab order, and every show centres the box and focuses that first
 * control.
 */
#include "shared/ui/yes_no_form.h"

#include <QAction>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "shared/ui/form_building.h"
#include "shared/ui/modal_results.h"

TYesNoForm::TYesNoForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("信息"));
  setFixedSize(559, 220);
  setFont(formFont(12, false));

  msg = plainLabel(QString(), this);
  msg->setGeometry(32, 24, 489, 113);
  msg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  msg->setWordWrap(true);
  msg->setFont(formFont(16, true));
  QPalette black = msg->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  msg->setPalette(black);

  YesAction = dialogAction(*this, QStringLiteral("是 F4 (&Y)"), Qt::Key_F4);
  NoAction = dialogAction(*this, QStringLiteral("否 Esc (&N)"), Qt::Key_Escape);
  Action1 = dialogAction(*this, QStringLiteral("Y"), Qt::Key_Y);
  Action2 = dialogAction(*this, QStringLiteral("N"), Qt::Key_N);
  // Each answer has two actions sharing one slot, so the labelled shortcut and the bare letter act
  // alike.
  for (QAction* yes : {YesAction, Action1})
    connect(yes, &QAction::triggered, this, &TYesNoForm::YesActionExecute);
  for (QAction* no : {NoAction, Action2})
    connect(no, &QAction::triggered, this, &TYesNoForm::NoActionExecute);

  YesButton = actionButton(YesAction, this);
  YesButton->setGeometry(157, 155, 120, 33);
  NoButton = actionButton(NoAction, this);
  NoButton->setGeometry(293, 155, 120, 33);
  // No first, so No has the focus on opening unless a caller reorders them (confirmYesNo's
  // yesFirst).
  setTabOrderOf(*this, NoButton, YesButton);
}

TYesNoForm::~TYesNoForm() = default;

void TYesNoForm::YesActionExecute() { done(ModalResult::ok); }

void TYesNoForm::NoActionExecute() { done(ModalResult::no); }

// Closing counts as cancel, distinct from no, though callers comparing with ok treat both as not
// yes.
void TYesNoForm::reject() { done(ModalResult::cancel); }

void TYesNoForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnScreen(*this);
  focusFirstInTabOrder(*this);
}
