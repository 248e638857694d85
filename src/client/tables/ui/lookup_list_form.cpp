/*
 * Runs the list window of one lookup table. loadList fetches every row into a three-column grid.
 * The insert, update and delete actions open a TLookupForm or ask for confirmation, send the
 * request through the lookup_requests functions with the window's table, then reload the list or
 * patch the grid. It has no filter, paging or picker mode, and a double click always edits.
 */
#include "client/tables/ui/lookup_list_form.h"

#include <QAction>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/tables/lookup_requests.h"
#include "client/tables/ui/lookup_form.h"
#include "client/tables/ui/table_messages.h"
#include "client/ui/client_help.h"
#include "client/ui/list_window.h"
#include "client/ui/refusal_text.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

TLookupListForm::TLookupListForm(LookupTable table, ClientSession& session, QWidget* owner)
    : QDialog(owner), session(&session), table_(table) {
  setWindowTitle(QString::fromUtf8(lookupTableTexts(table).listCaption));
  resize(800, 600);
  setFont(formFont(16, false));

  auto make = [this](const QString& text, const QKeySequence& key, const QString& hint, void (TLookupListForm::*run)()) {
    QAction* action = dialogAction(*this, text, key);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  insertAction = make(QStringLiteral("加入 F2"), Qt::Key_F2, QStringLiteral("加入資料"), &TLookupListForm::insertActionExecute);
  updateAction = make(QStringLiteral("更改 F3"), Qt::Key_F3, QStringLiteral("更改資料"), &TLookupListForm::updateActionExecute);
  deleteAction = make(QStringLiteral("刪除 F4"), Qt::Key_F4, QStringLiteral("刪除資料"), &TLookupListForm::deleteActionExecute);
  helpAction = make(QStringLiteral("說明 F1"), Qt::Key_F1, QString(), &TLookupListForm::helpActionExecute);
  closeAction = make(QStringLiteral("關閉 Esc"), Qt::Key_Escape, QString(), &TLookupListForm::closeActionExecute);

  actionPanel = makeActionPanel(this, {insertAction, updateAction, deleteAction, helpAction, closeAction});
  // Column 0 holds the oid; columns 1 and 2 are the id and the name, which update writes and
  // delete reads by those numbers.
  grid = makeListGrid(this, {{QStringLiteral("ID"), 1}, {QStringLiteral("編號"), 100}, {QStringLiteral("名稱"), 300}}, 20);
  connect(grid, &QTableWidget::cellDoubleClicked, this, &TLookupListForm::gridDblClick);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(actionPanel);
  column->addWidget(grid, 1);
}

void TLookupListForm::loadList() {
  const auto rows = listLookupRows(*session, table_);
  // A failed exchange empties the grid.
  showListRows(*grid, rows ? cellsOf(*rows) : std::vector<ListRow>{});
}

void TLookupListForm::insertActionExecute() {
  TLookupForm form(table_, this);
  // The server numbers new rows.
  form.id->setEnabled(false);
  // Loops so a refused insert can reopen the same dialog with the typed texts kept; cancel or a
  // declined offer ends it.
  while (execModal(form) == ModalResult::ok) {
    LookupRow row;
    form.fillRecord(row);
    const RequestStatus status = insertLookupRow(*session, table_, row);
    if (status.accepted()) {
      // Reloads the whole list, so the new row with its server-given number appears.
      loadList();
      return;
    }
    if (!offerAgainAfterRefusal(status, tableMessage::idExists, tableMessage::cannotAdd, this)) return;
  }
}

void TLookupListForm::updateActionExecute() {
  const int r = selectedDataRow(*grid);
  if (r < 0) {
    showInfo(tableMessage::noSelection, this);
    return;
  }
  const int32_t oid = rowOid(*grid, r);
  TLookupForm form(table_, this);
  LookupRow row;
  // Reads the row fresh for its version; a failed read ends here without opening the dialog.
  if (!getLookupRow(*session, table_, oid, row).isDone()) {
    showInfo(tableMessage::cannotChange, this);
    return;
  }
  form.fillForm(row);
  while (execModal(form) == ModalResult::ok) {
    form.fillRecord(row);
    const RequestStatus status = updateLookupRow(*session, table_, oid, row);
    if (status.isDone()) {
      // Patches the two cells in place from the edits rather than reloading the list.
      setCellText(*grid, r, 1, form.id->text());
      setCellText(*grid, r, 2, form.name->text());
      return;
    }
    // The same message is passed for both cases that offerAgainAfterRefusal tells apart.
    if (!offerAgainAfterRefusal(status, tableMessage::cannotChange, tableMessage::cannotChange, this)) return;
  }
}

void TLookupListForm::deleteActionExecute() {
  const int r = selectedDataRow(*grid);
  if (r < 0) {
    showInfo(tableMessage::noSelection, this);
    return;
  }
  // The row's name names it in the question and in the refusal text.
  const QString name = cellText(*grid, r, 2);
  if (!confirmYesNo(tableMessage::askDelete(name), this, false)) return;
  const RequestStatus status = removeLookupRow(*session, table_, rowOid(*grid, r));
  if (status.isDone()) loadList();
  else showInfo(refusalText(status, tableMessage::cannotDelete(name)), this);
}

void TLookupListForm::helpActionExecute() { openClientHelp(QStringLiteral("setting.htm")); }

void TLookupListForm::closeActionExecute() { done(ModalResult::cancel); }

void TLookupListForm::gridDblClick() { updateActionExecute(); }

void TLookupListForm::reject() { done(ModalResult::cancel); }

void TLookupListForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on its owner each time it is shown, with focus on the grid.
  centreOnOwner(*this);
  grid->setFocus();
}
