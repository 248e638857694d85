#pragma once
// The behaviour every list grid of the programs shares: whole rows are
// chosen one at a time, nothing is edited in place, and Tab goes on to the
// window's next box (the arrows move within the grid).
class QTableWidget;

void setUpRowGrid(QTableWidget& grid, int rowHeight);
