#pragma once
// The page and table of the word-processor document an export writes: A4,
// turned to landscape when the table is wider than a portrait page holds
// (the print preview's rule for grids), and every column wide enough for its
// header and its widest value, so no number or date breaks inside its cell.
// A table wider than a landscape page first narrows its text columns, which
// wrap between words; when even that is too wide it splits into runs of
// columns as the print preview splits a wide grid. Measures are twips.
#include <QString>

#include <vector>

#include "client/print/export_table.h"

inline constexpr int twipsPerPageUnit = 15;       // 1440 to the inch, 96 units to the inch
inline constexpr int documentFontHalfPoints = 20;  // 10-point texts
inline constexpr int documentCellGap = 60;         // between a cell's edge and its text

struct DocumentPage {
  int width = 0;
  int height = 0;
  int margin = 0;  // on every side
  bool landscape = false;

  int textWidth() const { return width - 2 * margin; }
};

// Columns first, first + 1, ... side by side, with their widths.
struct DocumentBand {
  int first = 0;
  std::vector<int> widths;
};

struct DocumentLayout {
  DocumentPage page;
  std::vector<DocumentBand> bands;  // at least one
};

DocumentLayout layOutDocument(const ExportTable& table);
