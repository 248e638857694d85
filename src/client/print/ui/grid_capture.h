#pragma once
// Snapshots of what a window shows, for the preview to keep.
#include "client/print/grid_snapshot.h"

class QFont;
class QTableWidget;

// The grid's texts as shown (header row first when its header shows), its
// column widths (a hidden column as 0) and row heights, and its font.
GridSnapshot captureGrid(const QTableWidget& grid);

// A widget font in page units (points at 96 to the inch).
PageFont fontSpecOf(const QFont& font);
