// The result grid of the main window: its columns and colours, the user's
// selection of rows (kept in the hidden selection grid), sorting by a click
// on a column header, paging with the buttons and keys, the row position,
// printing, and the building picker.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QTableWidget>

#include "client/main/ui/main_form.h"
#include "client/print/ui/print_preview_form.h"
#include "client/search/property_sort.h"
#include "client/search/ui/property_criteria_panel.h"
#include "client/search/ui/property_grid.h"
#include "client/tables/ui/building_list_form.h"
#include "shared/ui/big5_line_edit.h"
#include "shared/ui/modal_seam.h"

namespace {

// Where the grid goes on the page; columns after "單位" are numbers.
constexpr int printLeft = 50;
constexpr int printTop = 56;
constexpr int lastTextColumn = 8;

}  // namespace

void TMainForm::setUpGrids() {
  resultGrid = new PropertyGrid(*grid);
  selectionGrid = new PropertyGrid(*selGrid);
  resultGrid->setMarked([this](const std::string& oid) { return selection.contains(oid); });
  selLabel->setText(QStringLiteral("可按滑鼠右鍵選擇資料."));
  showPropertyPage(PropertyPage{});

  connect(resultGrid, &PropertyGrid::rightClicked, this, &TMainForm::toggleSelection);
  connect(resultGrid, &PropertyGrid::headerClicked, this, &TMainForm::sortByHeader);
  // Opening a property is the property actions' business.
  const auto openProperty = [this] {
    if (updateAction->isEnabled()) updateAction->trigger();
  };
  connect(resultGrid, &PropertyGrid::rowDoubleClicked, this, openProperty);
  connect(resultGrid, &PropertyGrid::enterPressed, this, openProperty);
  connect(resultGrid, &PropertyGrid::previousPageKey, this, &TMainForm::previousActionExecute);
  connect(resultGrid, &PropertyGrid::nextPageKey, this, &TMainForm::nextActionExecute);
  connect(resultGrid, &PropertyGrid::upOnFirstRow, this, [this] {
    if (!previousAction->isEnabled()) return;
    previousActionExecute();
    grid->setCurrentCell(grid->rowCount() - 1, 0);
  });
  connect(resultGrid, &PropertyGrid::downOnLastRow, this, &TMainForm::nextActionExecute);
  connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0) selectRow->setText(QString::fromStdString(paging.positionText(row + 1)));
  });
}

void TMainForm::toggleSelection(int row) {
  selection.toggle(resultGrid->rowAt(row));
  showSelection();
}

void TMainForm::showSelection() {
  selectionGrid->showRows(selection.rows());
  selLabel->setText(QStringLiteral("選擇數量: ") + QString::number(selection.size()));
  grid->viewport()->update();
}

void TMainForm::sortByHeader(int column) {
  QComboBox& sortBy = *criteria->sortBy;
  // Set by code: the list asks for no search of its own.
  sortBy.setCurrentIndex(sortAfterHeaderClick(column, sortBy.currentIndex()));
  // At the page shown; after an employee/date search the paging actions
  // still repeat that search.
  queryProperties();
}

void TMainForm::repeatSearch() {
  if (paging.byEmployee())
    queryPropertiesByEmployee();
  else
    queryProperties();
  grid->setFocus();
}

void TMainForm::previousActionExecute() {
  if (previousAction->isEnabled() && paging.previousPage()) repeatSearch();
}

void TMainForm::nextActionExecute() {
  if (nextAction->isEnabled() && paging.nextPage()) repeatSearch();
}

void TMainForm::printActionExecute() {
  TPrintPreviewForm preview(this);
  preview.setOrientation(QPageLayout::Landscape);
  preview.printGrid(printLeft, printTop, selection.empty() ? *grid : *selGrid, lastTextColumn);
  execModal(preview);
}

void TMainForm::searchBuildingActionExecute() {
  if (!buildingListForm || !buildingListForm->pick()) return;
  criteria->building->setText(buildingListForm->selectedCell(TBuildingListForm::nameColumn));
  queryButtonClick();
}

void TMainForm::propertyChanged(int row, const PropertyRow& texts) {
  resultGrid->setRowAt(row, texts);
  if (selection.contains(texts[0])) {
    selection.replace(texts);
    showSelection();
  }
}

void TMainForm::propertyDeleted(const std::string& oid) {
  if (selection.contains(oid)) {
    selection.remove(oid);
    showSelection();
  }
}
