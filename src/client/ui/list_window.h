#pragma once
// Pieces the client's list windows share: the grid whose column 0
// holds each row's oid at 1 pixel wide, the rows of a list reply shown in it,
// the selected data row, and the panel of command buttons.
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "client/tables/grid_rows.h"

class QAction;
class QPushButton;
class QTableWidget;
class QWidget;

struct GridColumn {
  QString title;
  int width;
};

// A grid that selects whole rows, one at a time, and is not edited in place.
QTableWidget* makeListGrid(QWidget* parent, std::initializer_list<GridColumn> columns, int rowHeight);

// A list grid of a paged list window: texts in the list font of this pixel
// size, columns the user may widen, headers that take presses (to sort).
QTableWidget* makeSortableListGrid(QWidget* parent, std::initializer_list<GridColumn> columns, int rowHeight,
                                   int textPixels);

// The list window's one column: the bars from the top, then the grid taking
// the rest of the height.
void stackListWindow(QWidget& window, std::initializer_list<QWidget*> bars, QTableWidget* grid);

// Replaces the grid's rows with the reply's (Big5 texts shown as Unicode);
// the first row is selected and the grid shows the top.
void showListRows(QTableWidget& grid, const std::vector<ListRow>& rows);

// The top row of the selection, or -1 when no data row is selected.
int selectedDataRow(const QTableWidget& grid);
QString cellText(const QTableWidget& grid, int row, int column);
void setCellText(QTableWidget& grid, int row, int column, const QString& text);
// The oid kept in column 0 of the row; 0 when it is not a number.
int32_t rowOid(const QTableWidget& grid, int row);

// A button of a list window's filter or paging bar: 30 pixels high, never
// pressed by Enter in the window.
QPushButton* barButton(const QString& text, QWidget* parent, int width);

// A panel of buttons, one per action, from the left in the given order.
QWidget* makeActionPanel(QWidget* parent, std::initializer_list<QAction*> actions);

// Centres the window on its owner's window, or on the screen without owner.
void centreOnOwner(QWidget& window);
