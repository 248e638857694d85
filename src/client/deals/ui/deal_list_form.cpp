/*
 * The sale-deal or rent-deal list dialog: a filter panel, a paging bar and a sortable grid that
 * shows one page of deals. Every query goes through queryDeals. It collects the filter fields,
 * builds the condition, asks the session for a page at the paging state's sort and offset, and
 * refills the grid. A filter action restarts at the first page through the paging bar. Viewing a
 * row opens a DealWindow that walks row by row and across pages; a saved change is copied back
 * into the visible row. paging is the shared state: each query reads its sort and offset and
 * records its reply or failure in it.
 */
#include "client/deals/ui/deal_list_form.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "client/deals/deal_amounts.h"
#include "client/deals/deal_condition.h"
#include "client/deals/deal_dates.h"
#include "client/deals/ui/deal_messages.h"
#include "client/deals/ui/deal_window.h"
#include "client/lists/page_walk.h"
#include "client/print/ui/print_preview_form.h"
#include "client/session/client_session.h"
#include "client/tables/ui/lookup_filter.h"
#include "client/ui/client_help.h"
#include "client/ui/list_window.h"
#include "client/ui/paging_bar.h"
#include "client/ui/refusal_text.h"
#include "shared/records/date_helpers.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/date_conversion.h"
#include "shared/ui/form_building.h"
#include "shared/ui/message_boxes.h"
#include "shared/ui/modal_seam.h"
#include "shared/ui/date_picker.h"

namespace {

constexpr int gridTextPixels = 13;
constexpr int gridRowHeight = 18;
// Columns 7 onward (the gross area and everything after it) hold numbers and are right-aligned.
constexpr int firstRightAlignedColumn = 7;
// Every second data row: RGB(166, 255, 253).
const QColor evenRowColour(166, 255, 253);
const QString focusStyle = QStringLiteral("QLineEdit:focus { background-color: rgb(237, 240, 125); }");

// The cell order must match the grid's columns. The oid goes in the 1-pixel ID column, and the
// deal stamp is shown as a date.
std::vector<std::string> cellsOf(const DealListRow& row) {
  return {row.oid,  formatDate(dbDateTime(row.transDate)), row.type,      row.district, row.building,
          row.floor, row.unit, row.area, row.realArea, row.price, row.unitPrice, row.garden, row.pool};
}

// "from 至 to" in one box, then any further controls.
QWidget* rangeBox(QWidget* panel, QWidget* from, QWidget* to, QWidget* after = nullptr) {
  auto* box = new QWidget(panel);
  auto* row = new QHBoxLayout(box);
  // Zero margins line the box up with the single controls in the grid; the stretch at the end
  // keeps the controls packed to the left.
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(from);
  row->addWidget(plainLabel(QStringLiteral("至"), box));
  row->addWidget(to);
  if (after) {
    row->addSpacing(8);
    row->addWidget(after);
  }
  row->addStretch();
  return box;
}

}  // namespace

// The actions are made first because the action panel, the F7 button and the paging bar all refer
// to them. The constructor sends no query itself.
DealListForm::DealListForm(ClientSession& session, QWidget* owner, DealKind kind)
    : QDialog(owner), session(&session), kind_(kind) {
  setFont(formFont(15, false));
  resize(1024, 740);
  setWindowState(windowState() | Qt::WindowMaximized);

  // Creates an action through dialogAction with its key and connects its trigger to the given
  // member.
  auto make = [this](const QString& text, const QKeySequence& key, void (DealListForm::*run)()) {
    QAction* action = dialogAction(*this, text, key);
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  viewAction = make(QStringLiteral("更改 F3"), Qt::Key_F3, &DealListForm::viewActionExecute);
  viewAction->setToolTip(QStringLiteral("檢視資料"));
  printAction = make(QStringLiteral("列印 F11"), Qt::Key_F11, &DealListForm::printActionExecute);
  helpAction = make(QStringLiteral("說明 F1"), Qt::Key_F1, &DealListForm::helpActionExecute);
  closeAction = make(QStringLiteral("關閉 Esc"), Qt::Key_Escape, &DealListForm::closeActionExecute);
  previousAction = make(QStringLiteral("上頁 F5"), Qt::Key_F5, &DealListForm::previousActionExecute);
  nextAction = make(QStringLiteral("下頁 F6"), Qt::Key_F6, &DealListForm::nextActionExecute);
  searchBuildingAction = make(QStringLiteral("F7"), Qt::Key_F7, &DealListForm::searchBuildingActionExecute);

  actionPanel = makeActionPanel(this, {viewAction, printAction, helpAction, closeAction});
  auto* filterPanel = new QWidget(this);
  buildFilters(filterPanel);
  buildPagingBar();

  // The building column is narrower than the others' sum would allow on a
  // 1024-pixel screen beside the scroll bar; a longer name ends in "…".
  grid = makeSortableListGrid(this,
                              {{QStringLiteral("ID"), 1}, {QStringLiteral("成交日期"), 80}, {QStringLiteral("屋型"), 80},
                               {QStringLiteral("地區"), 100}, {QStringLiteral("樓盤"), 220}, {QStringLiteral("層數"), 50},
                               {QStringLiteral("單位"), 50}, {QStringLiteral("建築面積"), 60}, {QStringLiteral("實用面積"), 60},
                               {kind == DealKind::sale ? QStringLiteral("成交價 (萬)") : QStringLiteral("租金 (千)"), 80},
                               {QStringLiteral("平均呎價"), 80}, {QStringLiteral("平台"), 50}, {QStringLiteral("天台"), 50}},
                              gridRowHeight, gridTextPixels);
  grid->horizontalHeader()->setFont(formFont(12, false));
  grid->setAlternatingRowColors(false);
  grid->setStyleSheet(QStringLiteral("QTableWidget::item:selected { color: white; }"));
  // Pressing a header changes the sort and queries at once, at the paging state's current offset.
  connect(grid->horizontalHeader(), &QHeaderView::sectionPressed, this, &DealListForm::gridHeaderPress);
  connect(grid, &QTableWidget::cellDoubleClicked, this, &DealListForm::gridDblClick);
  // The event filter turns Enter in the grid into opening the selected row.
  grid->installEventFilter(this);

  stackListWindow(*this, {actionPanel, filterPanel, pagingBar}, grid);
  pagingBar->showState(paging);
}

void DealListForm::buildFilters(QWidget* panel) {
  auto* fields = new QGridLayout(panel);
  fields->setContentsMargins(8, 4, 8, 4);
  fields->setHorizontalSpacing(4);
  auto edit = [panel](bool upperCase, int width) {
    auto* e = new Big5LineEdit(panel, upperCase);
    e->setFixedWidth(width);
    e->setStyleSheet(focusStyle);
    return e;
  };
  // Puts a right-aligned label in column and the control in column + 1, so each filter takes two
  // grid columns. The label is returned so that the buysell and price labels can be kept.
  auto add = [fields, panel](int row, int column, const QString& label, QWidget* control, int span = 1) {
    auto* l = plainLabel(label, panel);
    fields->addWidget(l, row, column, Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(control, row, column + 1, 1, span, Qt::AlignLeft);
    return l;
  };
  district = new QComboBox(panel);
  district->setMinimumWidth(120);
  building = edit(false, 170);
  buildingButton = barButton(QStringLiteral("F7"), panel, 36);
  floor = edit(true, 60);
  unit = edit(true, 60);
  type = new QComboBox(panel);
  type->setMinimumWidth(110);
  buysell = edit(true, 120);
  fromDate = new DatePicker(panel);
  // The first day defaults to 00:00 on dealListStart's day; the last day defaults to now.
  fromDate->setDateTime(QDateTime(dealListStart(QDate::currentDate()), QTime(0, 0, 0)));
  toDate = new DatePicker(panel);
  toDate->setDateTime(QDateTime::currentDateTime());
  priceFrom = edit(false, 80);
  priceTo = edit(false, 80);
  contact = edit(true, 120);
  tel = edit(true, 120);
  book = edit(false, 120);
  remark = edit(false, 120);
  agent = edit(false, 120);
  queryButton = barButton(QStringLiteral("尋找"), panel, 80);

  add(0, 0, QStringLiteral("地區:"), district);
  auto* buildingBox = new QWidget(panel);
  auto* buildingRow = new QHBoxLayout(buildingBox);
  buildingRow->setContentsMargins(0, 0, 0, 0);
  buildingRow->addWidget(building);
  buildingRow->addWidget(buildingButton);
  add(0, 2, QStringLiteral("樓盤:"), buildingBox);
  add(0, 4, QStringLiteral("層數:"), floor);
  add(0, 6, QStringLiteral("單位:"), unit);
  add(0, 8, QStringLiteral("屋型:"), type);
  buysellLabel = add(1, 0, QStringLiteral("買賣:"), buysell);
  // The date and price ranges, and 尋找 after the prices, reach over the
  // columns the other rows use, so the panel fits a 1024-pixel screen.
  add(1, 2, QStringLiteral("成交日期:"), rangeBox(panel, fromDate, toDate), 3);
  priceLabel = add(1, 6, QStringLiteral("售價:"), rangeBox(panel, priceFrom, priceTo, queryButton), 3);
  add(2, 0, QStringLiteral("聯絡人:"), contact);
  add(2, 2, QStringLiteral("電話:"), tel);
  add(2, 4, QStringLiteral("委託書:"), book);
  add(2, 6, QStringLiteral("備註:"), remark);
  add(2, 8, QStringLiteral("地產:"), agent);
  // Column 10, past the last label and control pair, takes all spare width.
  fields->setColumnStretch(10, 1);

  // The user's choice only: filling the lists by code must not query.
  connect(district, &QComboBox::activated, this, &DealListForm::queryButtonClick);
  connect(type, &QComboBox::activated, this, &DealListForm::queryButtonClick);
  // Enter in the type box is caught in eventFilter and handled like Enter in an edit.
  type->installEventFilter(this);
  connect(queryButton, &QPushButton::clicked, this, &DealListForm::queryButtonClick);
  connect(buildingButton, &QPushButton::clicked, searchBuildingAction, &QAction::trigger);
  // Enter in any of these edits moves focus to the next control and queries. Enter in unit is
  // handled separately so that focus returns to floor.
  for (Big5LineEdit* e : {floor, building, buysell, priceFrom, priceTo, contact, tel, book, remark, agent})
    connect(e, &QLineEdit::returnPressed, this, [this, e] { floorKeyPress(e); });
  connect(unit, &QLineEdit::returnPressed, this, &DealListForm::unitKeyPress);
}

void DealListForm::buildPagingBar() {
  pagingBar = new PagingBar(this, previousAction, nextAction,
                            {paging, [this] { queryDeals(); }, [this] { grid->setFocus(); }});
}

void DealListForm::setLookups(const LookupChoices& districts, const LookupChoices& types) {
  // districtRefs and typeRefs are the same vectors chosenRef reads in queryDeals to turn the
  // chosen entry into an oid.
  setLookupFilter(districts, *district, districtRefs);
  setLookupFilter(types, *type, typeRefs);
}

void DealListForm::queryDeals() {
  DealFilter filter;
  filter.district = chosenRef(*district, districtRefs);
  filter.type = chosenRef(*type, typeRefs);
  filter.building = building->big5Text();
  filter.floor = floor->big5Text();
  filter.unit = unit->big5Text();
  filter.buysell = buysell->big5Text();
  filter.priceFrom = priceFrom->big5Text();
  filter.priceTo = priceTo->big5Text();
  filter.contact = contact->big5Text();
  filter.tel = tel->big5Text();
  filter.book = book->big5Text();
  filter.remark = remark->big5Text();
  filter.agent = agent->big5Text();
  const DealCondition condition = buildDealCondition(kind_, filter);
  // A refused price sends nothing, and the grid and paging keep the page they showed before.
  if (condition.refused) {
    Big5LineEdit* refused = *condition.refused == DealPriceField::from ? priceFrom : priceTo;
    showInfo(dealMessage::priceFilterRefused(refused->text()), this);
    refused->setFocus();
    refused->selectAll();  // what the user types next replaces the refused price
    return;
  }
  DealListRequest request;
  request.dealt = dealDateRange(fromDate->date(), toDate->date());
  request.condition = condition.text;
  request.sort = paging.sortColumn();
  request.offset = paging.offset();
  const auto page = session->listDeals(kind_, request);
  std::vector<std::vector<std::string>> rows;
  // On failure rows stays empty, so the grid is cleared, and paging records the failure instead of
  // a total.
  if (page) {
    for (const DealListRow& row : page->rows) rows.push_back(cellsOf(row));
    paging.showReply(page->total, static_cast<int32_t>(rows.size()));
  } else {
    paging.showFailure();
  }
  showRows(rows);
  pagingBar->showState(paging);
  // The session is touched after every query, whether it succeeded or failed.
  session->touch();
}

void DealListForm::showRows(const std::vector<std::vector<std::string>>& rows) {
  showListRows(*grid, rows);
  // Fills in an item wherever showListRows left none, so that empty cells get the colour too. Rows
  // 1, 3, 5… (the second, fourth…) are striped, and the numeric columns are right-aligned.
  for (int r = 0; r < grid->rowCount(); ++r) {
    for (int c = 0; c < grid->columnCount(); ++c) {
      QTableWidgetItem* item = grid->item(r, c);
      if (!item) grid->setItem(r, c, item = new QTableWidgetItem());
      item->setForeground(Qt::black);
      if (r % 2 == 1) item->setBackground(evenRowColour);
      if (c >= firstRightAlignedColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

// Does not query directly: it asks the paging bar for the first page.
void DealListForm::queryButtonClick() { pagingBar->toFirst(); }

void DealListForm::floorKeyPress(QWidget* edit) {
  // Focus is set on the control where Enter was pressed first, so that focusNextChild steps on
  // from that control.
  edit->setFocus();
  focusNextChild();
  queryButtonClick();
}

void DealListForm::unitKeyPress() {
  queryButtonClick();
  // After querying, focus goes back to floor with its text selected, ready for the next flat.
  floor->setFocus();
  floor->selectAll();
}

void DealListForm::previousActionExecute() { pagingBar->toPrevious(); }

void DealListForm::nextActionExecute() { pagingBar->toNext(); }

void DealListForm::gridHeaderPress(int column) {
  paging.sortByColumn(column);
  queryDeals();
}

void DealListForm::gridDblClick() {
  // Does nothing when no data row is selected.
  if (selectedDataRow(*grid) >= 0) viewActionExecute();
}

void DealListForm::viewActionExecute() {
  if (selectedDataRow(*grid) < 0) return;
  // One DealWindow serves the whole walk. fetch decides whether the next pass reloads the row
  // through showRow or shows the window again as it stands. OK saves by the row's oid. On success
  // the grid row is updated and the walk ends. On a refusal the reason is shown and the loop shows
  // the same row again. Any other result is a walk step.
  std::unique_ptr<DealWindow> window = createDealWindow();
  window->viewers = dealViewers;
  bool fetch = true;
  for (;;) {
    const int r = selectedDataRow(*grid);
    if (r < 0) return;  // the page walked to holds nothing now
    const std::optional<int> result = fetch ? showRow(*window, r) : execModal(*window);
    if (!result) return;
    fetch = true;
    if (*result == ModalResult::ok) {
      const RequestStatus status = saveDeal(*window, rowOid(*grid, r));
      if (status.accepted()) {
        saveRow(*window, r);
        return;
      }
      showInfo(refusalText(status, dealMessage::cannotChange), this);
      // Refused: shown again with its stored values. Lost on the way: shown
      // again as typed; the next save logs in again first.
      fetch = !status.lost;
      continue;
    }
    // walkStep turns the window's result into a move: another row on this page, the last row of
    // the previous page, a row on the next page, or the end.
    if (!walk(walkStep(*result, r, grid->rowCount()))) return;
  }
}

std::optional<int> DealListForm::showRow(DealWindow& window, int r) {
  // Previous and Next are offered only where a step is possible, counting a page turn only when
  // the matching page action is enabled.
  window.previousButton->setVisible(offersPrevious(r, previousAction->isEnabled()));
  window.nextButton->setVisible(offersNext(r, grid->rowCount(), nextAction->isEnabled()));
  // The location fields come from the grid row; the deal's own fields come from showDeal.
  window.district->setText(cellText(*grid, r, districtColumn));
  window.building->setText(cellText(*grid, r, buildingColumn));
  window.floor->setText(cellText(*grid, r, floorColumn));
  window.unit->setText(cellText(*grid, r, unitColumn));
  // A deal deleted meanwhile, or a lost link, ends the walk.
  if (!showDeal(window, rowOid(*grid, r)).isDone()) {
    showInfo(dealMessage::cannotShow, this);
    return std::nullopt;
  }
  return execModal(window);
}

void DealListForm::saveRow(DealWindow& window, int r) {
  // Updates the row in place without a new query. The per-foot price is worked out again from the
  // new price and the row's gross area. With unit 10,000, price "750" and area "1000" give 7,500,
  // shown as "7,500". When the price is not a number, dealUnitPrice gives nothing and the old cell
  // stays.
  setCellText(*grid, r, dateColumn, QString::fromStdString(formatDate(toDbDateTime(window.transDate->dateTime()))));
  setCellText(*grid, r, priceColumn, window.price->text());
  const std::optional<std::string> perFoot = dealUnitPrice(
      window.price->big5Text(), priceUnit(), cellText(*grid, r, areaColumn).toStdString());
  if (perFoot) setCellText(*grid, r, unitPriceColumn, QString::fromStdString(*perFoot));
}

bool DealListForm::walk(const WalkStep& step) {
  int target = step.row;
  // Returns false to end the walk: at the end, when the needed page action is disabled, or when
  // the new page has no target row.
  if (step.move == WalkMove::end) return false;
  if (step.move != WalkMove::showRow) {
    const bool back = step.move == WalkMove::previousPageLast;
    if (!(back ? previousAction : nextAction)->isEnabled()) return false;
    if (back)
      previousActionExecute();
    else
      nextActionExecute();
    // The page turn refills the grid first; the target row is then taken from the new page's row
    // count.
    target = rowAfterTurn(step.move, grid->rowCount());
    if (target < 0) return false;
  }
  grid->selectRow(target);
  grid->viewport()->update();
  return true;
}

void DealListForm::searchBuildingActionExecute() {
  // pickBuilding may be unset, and then F7 does nothing. A picked name replaces the building
  // filter and queries from the first page.
  if (!pickBuilding) return;
  const std::optional<QString> name = pickBuilding(this);
  if (!name) return;
  building->setText(*name);
  queryButtonClick();
}

void DealListForm::printActionExecute() {
  TPrintPreviewForm preview(this);
  preview.setOrientation(QPageLayout::Landscape);
  preview.printGrid(50, 56, *grid, 6);
  execModal(preview);
}

void DealListForm::helpActionExecute() { openClientHelp(QStringLiteral("history.htm")); }

// Esc and closing the window (through reject) both end the dialog with cancel.
void DealListForm::closeActionExecute() { done(ModalResult::cancel); }

void DealListForm::reject() { done(ModalResult::cancel); }

// Enter in the grid opens the selected row. Enter in the type box moves focus on and queries, as
// Enter in an edit does. Both are consumed, so the dialog's own Enter handling does not also run.
bool DealListForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && watched == grid) {
      gridDblClick();
      return true;
    }
    if (enter && watched == type) {
      floorKeyPress(type);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void DealListForm::keyPressEvent(QKeyEvent* event) {
  // A focused button takes the key before the dialog's default handling.
  if (pressFocusedButton(*this, event)) return;
  QDialog::keyPressEvent(event);
}

void DealListForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The grid takes focus each time the dialog is shown, after the base class has shown it.
  grid->setFocus();
}
