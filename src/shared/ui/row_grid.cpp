/*
 * Makes a table select one whole row at a time, never edit in place, hide its row header (whose
 * section size sets each row's height), and let Tab leave the grid.
 */
#include "shared/ui/row_grid.h"

#include <QHeaderView>
#include <QTableWidget>

void setUpRowGrid(QTableWidget& grid, int rowHeight) {
  grid.verticalHeader()->hide();
  grid.verticalHeader()->setDefaultSectionSize(rowHeight);
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.setTabKeyNavigation(false);
  grid.setWordWrap(false);
}
