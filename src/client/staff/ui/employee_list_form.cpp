/*
 * Shows every employee in a grid filled from the session's whole list. It runs the add, change and
 * delete requests through the session and opens TEmployeeForm for the first two. After a request
 * it reloads the list or patches the changed row, and it shows refusals through refusalText.
 * Whether the action panel is hidden decides the mode: when it is hidden, the dialog is a picker,
 * Enter or a double click closes it with OK, and the add, change and delete actions return at
 * once.
 */
#include "client/staff/ui/employee_list_form.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/session/client_session.h"
#include "client/ui/action_panel.h"
#include "client/ui/client_help.h"
#include "client/ui/list_grid.h"
#include "client/ui/list_window.h"
#include "client/ui/refusal_text.h"
#include "shared/ui/big5_text.h"
#include "client/staff/ui/employee_form.h"
#include "client/staff/ui/staff_messages.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

TEmployeeListForm::TEmployeeListForm(QWidget* owner, ClientSession& session) : QDialog(owner), session_(session) {
  setWindowTitle(QStringLiteral("員工資料列表"));
  setFont(formFont(16, false));
  resize(800, 600);

  insertAction = dialogAction(*this, QStringLiteral("加入 F2"), Qt::Key_F2);
  insertAction->setToolTip(QStringLiteral("加入資料"));
  updateAction = dialogAction(*this, QStringLiteral("更改 F3"), Qt::Key_F3);
  updateAction->setToolTip(QStringLiteral("更改資料"));
  deleteAction = dialogAction(*this, QStringLiteral("刪除 F4"), Qt::Key_F4);
  deleteAction->setToolTip(QStringLiteral("刪除資料"));
  helpAction = dialogAction(*this, QStringLiteral("說明 F1"), Qt::Key_F1);
  closeAction = dialogAction(*this, QStringLiteral("關閉 Esc"), Qt::Key_Escape);
  connect(insertAction, &QAction::triggered, this, &TEmployeeListForm::insertActionExecute);
  connect(updateAction, &QAction::triggered, this, &TEmployeeListForm::updateActionExecute);
  connect(deleteAction, &QAction::triggered, this, &TEmployeeListForm::deleteActionExecute);
  connect(helpAction, &QAction::triggered, this, &TEmployeeListForm::helpActionExecute);
  // Closing cancels; in the picker this tells the opener that nothing was chosen.
  connect(closeAction, &QAction::triggered, this, [this] { done(ModalResult::cancel); });

  auto* panel = new ActionPanel(this);
  actionPanel = panel;
  insertButton = panel->add(insertAction);
  updateButton = panel->add(updateAction);
  deleteButton = panel->add(deleteAction);
  helpButton = panel->add(helpAction);
  closeButton = panel->add(closeAction);

  grid = new QTableWidget(this);
  // Column 0 holds the oid that a row is found by, one pixel wide.
  setUpListGrid(*grid, {{QStringLiteral("ID"), 1}, {QStringLiteral("編號"), 100}, {QStringLiteral("名稱"), 300}}, 20);
  connect(grid, &QTableWidget::cellDoubleClicked, this, &TEmployeeListForm::gridDblClick);
  grid->installEventFilter(this);

  auto* whole = new QVBoxLayout(this);
  whole->setContentsMargins(0, 0, 0, 0);
  whole->setSpacing(0);
  whole->addWidget(actionPanel);
  whole->addWidget(grid, 1);

  if (owner) centreOnOwner(*this);
}

void TEmployeeListForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list is read from the server every time the dialog shows.
  loadList();
  // The arrow keys walk the rows, not the buttons made before the grid.
  grid->setFocus();
}

bool TEmployeeListForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid && event->type() == QEvent::KeyPress && picking()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      gridDblClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TEmployeeListForm::picking() const { return actionPanel->isHidden(); }

void TEmployeeListForm::loadList() {
  const std::optional<std::vector<LookupListRow>> rows = session_.listWhole(listName::employee);
  // The grid is emptied before the reply is checked, so a failed request leaves no stale rows.
  grid->setRowCount(0);
  if (!rows) return;  // the session reports the lost connection
  for (const LookupListRow& row : *rows)
    addGridRow(*grid, {QString::fromStdString(row.oid), fromBig5(row.id), fromBig5(row.name)});
  // The first row starts selected, so update, delete and a picker's Enter have a row to act on.
  if (grid->rowCount() > 0) grid->selectRow(0);
}

void TEmployeeListForm::insertActionExecute() {
  if (picking()) return;
  TEmployeeForm form(this);
  // After a refusal the same form object opens again with what was typed still in its controls, so
  // the user can change the id and save again; Cancel ends the loop.
  while (execModal(form) == ModalResult::ok) {
    Employee record;
    form.fillRecord(record);
    const RequestStatus status = session_.insert(record);
    if (status.isNewOid()) {
      // The list is reloaded so that the new row shows with the oid the server gave it.
      loadList();
      return;
    }
    // A lost connection says nothing of the id; the next save logs in again.
    showInfo(refusalText(status, status.lost ? staffMessage::cannotAdd : staffMessage::idExists), this);
  }
}

void TEmployeeListForm::updateActionExecute() {
  if (picking()) return;
  const std::optional<int> row = selectedRowOrSay(*grid, staffMessage::noSelection, this);
  if (!row) return;
  // The row is named by its oid: it is found again after the dialog.
  const int oid = gridRowOid(*grid, *row);
  Employee record;
  // The record is fetched fresh because the grid holds only the oid, id and name.
  if (!session_.get(oid, record).isDone()) {
    showInfo(staffMessage::cannotChange, this);
    return;
  }
  TEmployeeForm form(this);
  form.ownRow = oid == session_.currentEmployee.oid;
  form.fillForm(record);
  while (execModal(form) == ModalResult::ok) {
    form.fillRecord(record);
    const RequestStatus status = session_.update(oid, record);
    // A conflict ends the edit without another try: saving again would send the same old version.
    if (status.is(RequestStatus::conflict)) {
      showInfo(staffMessage::versionConflict, this);
      return;
    }
    if (status.isDone()) {
      // Only the two visible cells are rewritten; no reload is needed.
      if (const std::optional<int> shown = gridRowOfOid(*grid, oid)) {
        setGridCell(*grid, *shown, 1, form.id->text());
        setGridCell(*grid, *shown, 2, form.name->text());
      }
      // Later checks of this session use the new rights; the main window's
      // actions keep theirs until the next login.
      if (form.ownRow) session_.currentEmployee.permission = record.permission;
      return;
    }
    // Any other refusal opens the form again with the entries kept.
    showInfo(refusalText(status, staffMessage::cannotChange), this);
  }
}

void TEmployeeListForm::deleteActionExecute() {
  if (picking()) return;
  const std::optional<int> row = selectedRowOrSay(*grid, staffMessage::noSelection, this);
  if (!row) return;
  const int oid = gridRowOid(*grid, *row);
  const QString id = gridCell(*grid, *row, 1);
  // Deleting oneself is refused before any question is asked or any request is sent.
  if (oid == session_.currentEmployee.oid) {
    showInfo(staffMessage::cannotDeleteSelf, this);
    return;
  }
  if (!confirmYesNo(staffMessage::askDeleteId(id), this, false)) return;
  const RequestStatus status = session_.remove(Employee::dbTableName, oid);
  if (status.isDone()) {
    loadList();
    return;
  }
  showInfo(refusalText(status, staffMessage::cannotDeleteId(id)), this);
}

void TEmployeeListForm::helpActionExecute() { openClientHelp(QStringLiteral("setting.htm")); }

void TEmployeeListForm::gridDblClick() {
  if (!picking()) {
    updateActionExecute();
    return;
  }
  // The picker closes with OK only when a row is selected, so pickedEmployee then has a row to
  // report.
  if (selectedGridRow(*grid)) done(ModalResult::ok);
}

std::optional<PickedEmployee> TEmployeeListForm::pickedEmployee() const {
  const std::optional<int> row = selectedGridRow(*grid);
  if (!row) return std::nullopt;
  // The name is the grid's text, which loadList has already converted from Big5.
  return PickedEmployee{gridRowOid(*grid, *row), gridCell(*grid, *row, 2)};
}

void runEmployeeList(QWidget* owner, ClientSession& session) {
  TEmployeeListForm list(owner, session);
  execModal(list);
}
