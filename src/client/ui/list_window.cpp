/*
 * Builds and fills the shared parts of the client's list windows. makeListGrid sets up the grid,
 * makeSortableListGrid adds the list font and clickable, resizable headers to it, and
 * stackListWindow places bars above it. showListRows replaces the rows with a list reply,
 * converting each Big5 cell. selectedDataRow, cellText and rowOid read back the selection, the
 * texts and the column-0 oid. makeActionPanel and barButton make command buttons with autoDefault
 * off, so Enter never presses them.
 */
#include "client/ui/list_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/big5.h"
#include "shared/ui/form_building.h"
#include "shared/ui/row_grid.h"

namespace {
constexpr int buttonWidth = 110;
constexpr int buttonHeight = 36;
}  // namespace

QTableWidget* makeListGrid(QWidget* parent, std::initializer_list<GridColumn> columns, int rowHeight) {
  auto* grid = new QTableWidget(0, static_cast<int>(columns.size()), parent);
  QStringList titles;
  for (const GridColumn& column : columns) titles.append(column.title);
  grid->setHorizontalHeaderLabels(titles);
  // Before the widths: column 0 is narrower than the default minimum.
  grid->horizontalHeader()->setMinimumSectionSize(1);
  int index = 0;
  for (const GridColumn& column : columns) grid->setColumnWidth(index++, column.width);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->verticalHeader()->setMinimumSectionSize(1);
  setUpRowGrid(*grid, rowHeight);
  return grid;
}

QTableWidget* makeSortableListGrid(QWidget* parent, std::initializer_list<GridColumn> columns, int rowHeight,
                                   int textPixels) {
  QTableWidget* grid = makeListGrid(parent, columns, rowHeight);
  grid->setFont(formFont(textPixels, false));
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid->horizontalHeader()->setSectionsClickable(true);
  return grid;
}

void stackListWindow(QWidget& window, std::initializer_list<QWidget*> bars, QTableWidget* grid) {
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (QWidget* bar : bars) column->addWidget(bar);
  // Stretch 1 gives the grid all the height the bars leave.
  column->addWidget(grid, 1);
}

void showListRows(QTableWidget& grid, const std::vector<ListRow>& rows) {
  // Clearing the selection and all rows first drops every old item before the new count is set. So
  // no cell of the previous reply survives where a new row has fewer cells.
  grid.clearSelection();
  grid.setRowCount(0);
  grid.setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const ListRow& row = rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < grid.columnCount() && c < static_cast<int>(row.size()); ++c)
      grid.setItem(r, c, new QTableWidgetItem(QString::fromStdString(big5ToUtf8(row[static_cast<std::size_t>(c)]))));
  }
  if (!rows.empty()) {
    // The current cell goes to column 1, the first column wider than the 1-pixel oid column, and
    // then the whole first row is selected.
    grid.setCurrentCell(0, 1);
    grid.selectRow(0);
  }
  grid.scrollToTop();
}

// Returns -1 for an empty grid or no selection. Among several ranges the smallest topRow wins, and
// a top past the last row also gives -1.
int selectedDataRow(const QTableWidget& grid) {
  const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
  if (ranges.isEmpty() || grid.rowCount() == 0) return -1;
  int top = ranges.first().topRow();
  for (const QTableWidgetSelectionRange& range : ranges) top = std::min(top, range.topRow());
  return top < grid.rowCount() ? top : -1;
}

QString cellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

// An existing item keeps its other settings and takes only the new text; an empty cell gets a new
// item.
void setCellText(QTableWidget& grid, int row, int column, const QString& text) {
  if (QTableWidgetItem* item = grid.item(row, column)) item->setText(text);
  else grid.setItem(row, column, new QTableWidgetItem(text));
}

int32_t rowOid(const QTableWidget& grid, int row) {
  return oidOfText(cellText(grid, row, 0).toStdString());
}

QPushButton* barButton(const QString& text, QWidget* parent, int width) {
  auto* button = new QPushButton(text, parent);
  button->setFont(buttonFont());
  button->setFixedSize(width, 30);
  button->setAutoDefault(false);
  return button;
}

QWidget* makeActionPanel(QWidget* parent, std::initializer_list<QAction*> actions) {
  auto* panel = new QWidget(parent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(8, 6, 8, 6);
  for (QAction* action : actions) {
    QPushButton* button = actionButton(action, panel);
    button->setFixedSize(buttonWidth, buttonHeight);
    // Enter in the window must not press the first button.
    button->setAutoDefault(false);
    button->setToolTip(action->toolTip());
    // The button copies the action's enabled state once and then follows enabledChanged, since
    // that signal fires only on later changes.
    button->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    row->addWidget(button);
  }
  row->addStretch();
  return panel;
}

void centreOnOwner(QWidget& window) {
  QWidget* owner = window.parentWidget();
  if (!owner) {
    centreOnScreen(window);
    return;
  }
  // owner->window() centres on the owner's top-level window, even when the owner is a widget
  // inside it.
  centreOn(window, owner->window()->frameGeometry().center());
}
