/*
 * Runs the building list window. The constructor builds the actions, filter bar, paging bar and
 * sortable grid, and every query goes through queryBuildings, which reads the filter widgets and
 * paging, then refills the grid and the paging bar. The filter's districtRefs also serve the edit
 * dialog, so dialog item i is filter item i+1. While actionPanel is shown the window edits. pick
 * hides the panel, and editing() reads that state to allow or skip insert, change and delete.
 */
#include "client/tables/ui/building_list_form.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "client/print/ui/print_preview_form.h"
#include "client/session/client_session.h"
#include "client/tables/building_condition.h"
#include "client/tables/lookup_requests.h"
#include "client/tables/ui/building_form.h"
#include "client/tables/ui/lookup_filter.h"
#include "client/tables/ui/table_messages.h"
#include "client/ui/client_help.h"
#include "client/ui/list_window.h"
#include "client/ui/paging_bar.h"
#include "client/ui/refusal_text.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"

namespace {

constexpr int gridTextPixels = 13;
constexpr int gridRowHeight = 18;

}  // namespace

TBuildingListForm::TBuildingListForm(ClientSession& session, QWidget* owner) : QDialog(owner), session(&session) {
  setWindowTitle(QStringLiteral("樓盤列表"));
  setFont(formFont(16, false));
  resize(1024, 700);
  // Opens maximized; 1024 by 700 is the size it restores to.
  setWindowState(windowState() | Qt::WindowMaximized);

  // Each action gets a shortcut on the dialog and runs the given member; the F5 and F6 actions are
  // also handed to the paging bar.
  auto make = [this](const QString& text, const QKeySequence& key, const QString& hint, void (TBuildingListForm::*run)()) {
    QAction* action = dialogAction(*this, text, key);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  insertAction = make(QStringLiteral("加入 F2"), Qt::Key_F2, QStringLiteral("加入資料"), &TBuildingListForm::insertActionExecute);
  updateAction = make(QStringLiteral("更改 F3"), Qt::Key_F3, QStringLiteral("更改資料"), &TBuildingListForm::updateActionExecute);
  // No shortcut, so deleting starts only from the panel.
  deleteAction = make(QStringLiteral("刪除"), QKeySequence(), QStringLiteral("刪除資料"), &TBuildingListForm::deleteActionExecute);
  printAction = make(QStringLiteral("列印 F11"), Qt::Key_F11, QString(), &TBuildingListForm::printActionExecute);
  helpAction = make(QStringLiteral("說明 F1"), Qt::Key_F1, QString(), &TBuildingListForm::helpActionExecute);
  closeAction = make(QStringLiteral("關閉 Esc"), Qt::Key_Escape, QString(), &TBuildingListForm::closeActionExecute);
  previousAction = make(QStringLiteral("上頁 F5"), Qt::Key_F5, QString(), &TBuildingListForm::previousActionExecute);
  nextAction = make(QStringLiteral("下頁 F6"), Qt::Key_F6, QString(), &TBuildingListForm::nextActionExecute);

  actionPanel = makeActionPanel(this, {insertAction, updateAction, deleteAction, printAction, helpAction, closeAction});
  auto* filterBar = new QWidget(this);
  buildFilterBar(filterBar);
  buildPagingBar();

  // The address column leaves the grid room on a 1024-pixel screen beside
  // the scroll bar; a longer address ends in "…".
  grid = makeSortableListGrid(this,
                              {{QStringLiteral("ID"), 1}, {QStringLiteral("地區"), 100}, {QStringLiteral("編號"), 180},
                               {QStringLiteral("名稱"), 200}, {QStringLiteral("地址"), 260}, {QStringLiteral("發展商"), 120},
                               {QStringLiteral("落成"), 50}, {QStringLiteral("其他"), 80}},
                              gridRowHeight, gridTextPixels);
  // Pressing a header re-queries with that column as the sort key; the rows are not sorted in the
  // grid itself.
  connect(grid->horizontalHeader(), &QHeaderView::sectionPressed, this, &TBuildingListForm::sortByHeader);
  connect(grid, &QTableWidget::cellDoubleClicked, this, &TBuildingListForm::gridDblClick);
  // Lets eventFilter turn Enter on the grid into the double-click path.
  grid->installEventFilter(this);

  stackListWindow(*this, {actionPanel, filterBar, pagingBar}, grid);
  // Shows the paging state before any query; loadDistricts runs the first one.
  pagingBar->showState(paging);
}

void TBuildingListForm::buildFilterBar(QWidget* bar) {
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 4, 8, 4);
  district = new QComboBox(bar);
  district->setMinimumWidth(120);
  id = new Big5LineEdit(bar, true);
  name = new Big5LineEdit(bar, true);
  address = new Big5LineEdit(bar, true);
  id->setFixedWidth(110);
  // Narrow enough for the bar to fit a 1024-pixel screen.
  name->setFixedWidth(160);
  address->setFixedWidth(190);
  queryButton = barButton(QStringLiteral("尋找"), bar, 80);
  row->addWidget(plainLabel(QStringLiteral("地區:"), bar));
  row->addWidget(district);
  row->addSpacing(10);
  row->addWidget(plainLabel(QStringLiteral("樓盤編號:"), bar));
  row->addWidget(id);
  row->addSpacing(10);
  row->addWidget(plainLabel(QStringLiteral("樓盤名稱:"), bar));
  row->addWidget(name);
  row->addSpacing(10);
  row->addWidget(plainLabel(QStringLiteral("地址:"), bar));
  row->addWidget(address);
  row->addSpacing(10);
  row->addWidget(queryButton);
  row->addStretch();
  // The user's choice only: filling the list by code must not query.
  connect(district, &QComboBox::activated, this, &TBuildingListForm::queryButtonClick);
  connect(queryButton, &QPushButton::clicked, this, &TBuildingListForm::queryButtonClick);
  // The edit's text filters only the query it starts, because queryAndEmpty clears the edit
  // afterwards.
  for (Big5LineEdit* edit : {id, name, address})
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { queryAndEmpty(edit); });
}

void TBuildingListForm::buildPagingBar() {
  // The paging bar reads paging, fetches pages by calling queryBuildings and is given a way to
  // focus the grid.
  pagingBar = new PagingBar(this, previousAction, nextAction,
                            {paging, [this] { queryBuildings(); }, [this] { grid->setFocus(); }});
}

void TBuildingListForm::loadDistricts() {
  // Replaces the filter items and districtRefs with signals blocked, so the only query is the one
  // below.
  fillLookupFilter(*session, LookupTable::district, *district, districtRefs);
  paging.toFirst();
  queryBuildings();
}

void TBuildingListForm::queryBuildings() {
  BuildingFilter filter;
  // 0 when "所有" is chosen; buildBuildingCondition receives that as the district filter.
  filter.district = chosenRef(*district, districtRefs);
  filter.name = name->big5Text();
  filter.id = id->big5Text();
  filter.address = address->big5Text();
  // One request carries the condition, the sort column and the offset.
  const auto page = session->listBuildings({buildBuildingCondition(filter), paging.sortColumn(), paging.offset()});
  if (page) {
    // paging records the server's total and this page's row count before the grid is refilled.
    paging.showReply(page->total, static_cast<int32_t>(page->rows.size()));
    showListRows(*grid, cellsOf(page->rows));
  } else {
    // On failure the grid is emptied rather than left showing the last page.
    paging.showFailure();
    showListRows(*grid, {});
  }
  pagingBar->showState(paging);
}

// Turns to the first page through the paging bar, like the previous and next actions.
void TBuildingListForm::queryButtonClick() { pagingBar->toFirst(); }

void TBuildingListForm::queryAndEmpty(Big5LineEdit* edit) {
  paging.toFirst();
  queryBuildings();
  edit->clear();
}

void TBuildingListForm::sortByHeader(int column) {
  paging.sortByColumn(column);
  queryBuildings();
}

void TBuildingListForm::previousActionExecute() { pagingBar->toPrevious(); }

void TBuildingListForm::nextActionExecute() { pagingBar->toNext(); }

bool TBuildingListForm::editing() const { return !actionPanel->isHidden(); }

QStringList TBuildingListForm::districtNames() const {
  QStringList names;
  // Starts at item 1 to skip "所有", so name i matches districtRefs[i].
  for (int item = 1; item < district->count(); ++item) names.append(district->itemText(item));
  return names;
}

void TBuildingListForm::insertActionExecute() {
  // In picker mode the action returns at once.
  if (!editing()) return;
  TBuildingForm form(this);
  form.setDistricts(districtNames(), districtRefs);
  const int item = district->currentIndex();
  // Preselects the filter's district: filter item 3 becomes dialog item 2. With "所有" chosen it
  // falls to the first district, or to none when there are no districts.
  form.district->setCurrentIndex(item > 0 ? item - 1 : (districtRefs.empty() ? -1 : 0));
  // The server numbers new buildings.
  form.id->setEnabled(false);
  // Loops so that, when offerAgainAfterRefusal returns true, the same dialog opens again with its
  // edits kept; cancel or a declined offer ends it.
  while (execModal(form) == ModalResult::ok) {
    Building building;
    form.fillRecord(building);
    const RequestStatus status = session->insert(building);
    if (status.accepted()) {
      // Re-queries the page rather than adding the row to the grid by hand.
      queryBuildings();
      break;
    }
    if (!offerAgainAfterRefusal(status, tableMessage::nameExists, tableMessage::cannotAdd, this)) break;
  }
  // Runs after every outcome, cancel included.
  session->touch();
}

void TBuildingListForm::updateActionExecute() {
  if (!editing()) return;
  const int r = selectedDataRow(*grid);
  if (r < 0) {
    showInfo(tableMessage::noSelection, this);
    return;
  }
  const int32_t oid = rowOid(*grid, r);
  TBuildingForm form(this);
  form.setDistricts(districtNames(), districtRefs);
  Building building;
  // Reads the record first, so the edit starts from the server's values and version; a failed read
  // ends here without opening the dialog.
  if (!session->get(oid, building).isDone()) {
    showInfo(tableMessage::cannotChange, this);
    session->touch();
    return;
  }
  form.fillForm(building);
  // Matched by oid; a district missing from the list leaves no item chosen, and acceptable refuses
  // OK until one is chosen.
  form.selectDistrict(building.district.getOid());
  while (execModal(form) == ModalResult::ok) {
    form.fillRecord(building);
    const RequestStatus status = session->update(oid, building);
    if (status.isDone()) {
      // Patches the row in place from the dialog instead of re-querying; the year is taken from
      // the record as parsed, not from the edit's text.
      const QString cells[] = {form.district->currentText(), form.id->text(), form.name->text(),
                               form.address->text(), form.developer->text(), QString::number(building.year),
                               form.remark->text()};
      // Column 0 holds the oid and is left alone; cells 0 to 6 go to columns 1 to 7.
      for (int c = 1; c < 8; ++c) setCellText(*grid, r, c, cells[c - 1]);
      break;
    }
    if (!offerAgainAfterRefusal(status, tableMessage::changeRefusedNameMayExist, tableMessage::cannotChange, this)) break;
  }
  session->touch();
}

void TBuildingListForm::deleteActionExecute() {
  if (!editing()) return;
  const int r = selectedDataRow(*grid);
  if (r < 0) {
    showInfo(tableMessage::noSelection, this);
    return;
  }
  // The building's number names it in the question and in the refusal text.
  const QString number = cellText(*grid, r, idColumn);
  if (!confirmYesNo(tableMessage::askDelete(number), this, false)) return;
  // A finished removal re-queries so the page refills.
  const RequestStatus status = session->remove("Building", rowOid(*grid, r));
  if (status.isDone()) queryBuildings();
  else showInfo(refusalText(status, tableMessage::cannotDelete(number)), this);
}

void TBuildingListForm::printActionExecute() {
  TPrintPreviewForm preview(this);
  preview.setOrientation(QPageLayout::Landscape);
  // The grid holds only the current page, so only that page is printed.
  preview.printGrid(50, 56, *grid, -1);
  execModal(preview);
}

void TBuildingListForm::helpActionExecute() { openClientHelp(QStringLiteral("setting.htm")); }

void TBuildingListForm::closeActionExecute() { done(ModalResult::cancel); }

// Edits in editing mode; in picker mode it closes with OK, but only while a data row is selected.
void TBuildingListForm::gridDblClick() {
  if (editing()) {
    updateActionExecute();
  } else if (selectedDataRow(*grid) >= 0) {
    done(ModalResult::ok);
  }
}

bool TBuildingListForm::pick() {
  actionPanel->hide();
  // True only when the window closed with OK and a data row is still selected; Esc, the close
  // action and reject all give cancel.
  return execModal(*this) == ModalResult::ok && selectedDataRow(*grid) >= 0;
}

int32_t TBuildingListForm::selectedOid() const {
  const int r = selectedDataRow(*grid);
  // 0 when no data row is selected.
  return r < 0 ? 0 : rowOid(*grid, r);
}

QString TBuildingListForm::selectedCell(int column) const {
  const int r = selectedDataRow(*grid);
  return r < 0 ? QString() : cellText(*grid, r, column);
}

// Esc and closing the window give the same cancel result as the close action.
void TBuildingListForm::reject() { done(ModalResult::cancel); }

bool TBuildingListForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true consumes Enter, so the grid does not also act on it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      gridDblClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TBuildingListForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list is kept between uses: shown again as a picker it would keep its
  // old place under windows opened since (the property editor).
  raise();
  activateWindow();
  // Focus goes to the grid each time, so the keyboard can move through the list at once.
  grid->setFocus();
}
