/*
 * A fixed-size red dialog with a large yellow message and two buttons driven by F4 and Escape
 * actions. Yes is hidden after construction; a caller shows it before opening. On every show
 * FormShow beeps and, by Yes's visibility, enables F4 or turns No into a plain close. Yes ends
 * with ModalResult::ok; No, Escape and the close box all end with cancel.
 */
#include "shared/ui/warning_form.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "shared/ui/form_building.h"
#include "shared/ui/modal_results.h"

namespace {

// Window sets the colour that autoFillBackground paints; text is forced black so it reads on red
// or yellow.
void fillBackground(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::black);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

}  // namespace

TWarningForm::TWarningForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("警告信息"));
  setFixedSize(653, 485);
  setFont(formFont(12, false));
  fillBackground(*this, Qt::red);

  msg = plainLabel(QString(), this);
  msg->setGeometry(16, 24, 609, 305);
  msg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  msg->setWordWrap(true);
  msg->setFont(formFont(24, true));
  fillBackground(*msg, Qt::yellow);

  YesAction = dialogAction(*this, QStringLiteral("是, 確定 F4"), Qt::Key_F4);
  noAction = dialogAction(*this, QStringLiteral("不是, 取消 Esc"), Qt::Key_Escape);
  connect(YesAction, &QAction::triggered, this, &TWarningForm::YesActionExecute);
  connect(noAction, &QAction::triggered, this, &TWarningForm::noActionExecute);

  YesButton = actionButton(YesAction, this);
  YesButton->setText(QStringLiteral("是, 確認 F4"));
  YesButton->setGeometry(197, 355, 200, 50);
  YesButton->hide();
  NoButton = actionButton(noAction, this);
  NoButton->setGeometry(421, 355, 200, 50);
  // Yes comes before No in the tab order.
  setTabOrderOf(*this, YesButton, NoButton);
}

TWarningForm::~TWarningForm() = default;

void TWarningForm::YesActionExecute() { done(ModalResult::ok); }

void TWarningForm::noActionExecute() { done(ModalResult::cancel); }

// Closing the window the usual way gives the same result as No.
void TWarningForm::reject() { done(ModalResult::cancel); }

void TWarningForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring and the F4 check run on every show, after the base class has handled the event.
  centreOnScreen(*this);
  FormShow();
  focusFirstInTabOrder(*this);
}

void TWarningForm::FormShow() {
  QApplication::beep();
  // Without a Yes button the box only informs: F4 must not confirm anything.
  const bool withYes = YesButton->isVisibleTo(this);
  YesAction->setEnabled(withYes);
  // Only the caption changes; No still ends the dialog with cancel.
  if (!withYes) NoButton->setText(QStringLiteral("關閉 Esc"));
}
