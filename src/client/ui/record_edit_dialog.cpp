/*
 * Provides the shared frame of a record's edit dialog. It has a fixed size and a bottom panel with
 * help, cancel and save buttons bound to F1, Esc and F4. Saving checks the required name, then
 * acceptable(), before ending with ModalResult::ok. Enter moves through the fields instead of
 * closing the dialog.
 */
#include "client/ui/record_edit_dialog.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>

#include "client/ui/client_help.h"
#include "client/ui/list_window.h"
#include "client/ui/typed_entries.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_results.h"

namespace {
constexpr int panelHeight = 56;
constexpr int buttonWidth = 110;
constexpr int buttonHeight = 36;
constexpr int margin = 12;
}  // namespace

RecordEditDialog::RecordEditDialog(QWidget* owner, const QString& caption, QSize size, QString helpPage)
    : QDialog(owner), helpPage_(std::move(helpPage)) {
  setWindowTitle(caption);
  keepsTypedEntries(*this);
  setFixedSize(size);
  setFont(formFont(16, false));

  saveAction = dialogAction(*this, QStringLiteral("儲存 F4"), Qt::Key_F4);
  saveAction->setToolTip(QStringLiteral("儲存資料"));
  cancelAction = dialogAction(*this, QStringLiteral("取消 Esc"), Qt::Key_Escape);
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  connect(saveAction, &QAction::triggered, this, &RecordEditDialog::saveActionExecute);
  connect(cancelAction, &QAction::triggered, this, &RecordEditDialog::cancelActionExecute);
  connect(helpAction, &QAction::triggered, this, &RecordEditDialog::helpActionExecute);

  bottomPanel = new QWidget(this);
  bottomPanel->setGeometry(0, size.height() - panelHeight, size.width(), panelHeight);
  // Buttons sit centred in the 56-pixel panel, so top is 10. In a 500-wide dialog, help starts at
  // 12, cancel at 500 - 12 - 110 = 378 and save at 378 - 12 - 110 = 256.
  const int top = (panelHeight - buttonHeight) / 2;
  helpButton = actionButton(helpAction, bottomPanel);
  helpButton->setGeometry(margin, top, buttonWidth, buttonHeight);
  cancelButton = actionButton(cancelAction, bottomPanel);
  cancelButton->setGeometry(size.width() - margin - buttonWidth, top, buttonWidth, buttonHeight);
  saveButton = actionButton(saveAction, bottomPanel);
  saveButton->setGeometry(cancelButton->x() - margin - buttonWidth, top, buttonWidth, buttonHeight);
  saveButton->setToolTip(saveAction->toolTip());
  // Enter presses none of these buttons; keyPressEvent handles Enter itself.
  for (QPushButton* button : {helpButton, cancelButton, saveButton}) button->setAutoDefault(false);
}

void RecordEditDialog::saveActionExecute() {
  // A name of only spaces counts as empty. The name field gets focus so the user can type at once.
  if (requiredName_ && requiredName_->text().trimmed().isEmpty()) {
    showInfo(QStringLiteral("請輸入名稱"), this);
    requiredName_->setFocus();
    return;
  }
  // acceptable() makes the remaining checks; false keeps the dialog open with the user's entries.
  if (!acceptable()) return;
  done(ModalResult::ok);
}

void RecordEditDialog::cancelActionExecute() { done(ModalResult::cancel); }

void RecordEditDialog::helpActionExecute() { openClientHelp(helpPage_); }

// Esc and the window frame end with ModalResult::cancel, the same as the cancel button.
void RecordEditDialog::reject() { done(ModalResult::cancel); }

void RecordEditDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnOwner(*this);
  focusFirstInTabOrder(*this, bottomPanel);
}

void RecordEditDialog::keyPressEvent(QKeyEvent* event) {
  if (pressFocusedButton(*this, event)) return;
  // An Enter that pressFocusedButton does not take moves focus to the next field and never reaches
  // QDialog's own Enter handling.
  if (isEnterPress(event)) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}
