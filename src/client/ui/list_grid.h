#pragma once
// The grid of the employee and message windows: column 0 holds the row's oid
// at 1 pixel wide, whole rows are selected, cells are read-only texts.
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

#include "client/ui/list_window.h"  // GridColumn

class QTableWidget;
class QWidget;

void setUpListGrid(QTableWidget& grid, std::initializer_list<GridColumn> columns, int rowHeight);

// Appends (or, with `at`, inserts) a row of texts, one per column from 0.
void addGridRow(QTableWidget& grid, const QStringList& cells, std::optional<int> at = std::nullopt);
QString gridCell(const QTableWidget& grid, int row, int column);
void setGridCell(QTableWidget& grid, int row, int column, const QString& text);

// The top row of the selection; nothing when no row is selected.
std::optional<int> selectedGridRow(const QTableWidget& grid);
// The same; with no row selected the user is told `refusal` first.
std::optional<int> selectedRowOrSay(const QTableWidget& grid, const QString& refusal, QWidget* owner);
// The row whose oid cell holds this oid; nothing when the grid has none.
std::optional<int> gridRowOfOid(const QTableWidget& grid, int oid);
// The oid in column 0 of a row (0 when it is not a number).
int gridRowOid(const QTableWidget& grid, int row);
