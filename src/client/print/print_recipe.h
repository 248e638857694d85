#pragma once
// What a report is made of, in the order the printing window drew it: the
// heading, texts of its own, a grid or a form's controls. The preview keeps
// the recipe and lays it out again whenever the paper changes.
#include <QPointF>
#include <QString>

#include <variant>
#include <vector>

#include "client/print/form_snapshot.h"
#include "client/print/grid_snapshot.h"

struct TitleStep {
  QString title, subtitle, third;
};

// One line of text in the canvas font the heading left.
struct TextStep {
  QPointF at;
  QString text;
};

struct GridStep {
  QPointF at;
  GridSnapshot grid;
  int lastTextColumn = -1;  // columns after it are numbers, printed right-aligned
};

struct ControlsStep {
  QPointF at;
  FormSnapshot form;
  int lastTextColumn = -1;  // for the grids among the controls
};

using PrintStep = std::variant<TitleStep, TextStep, GridStep, ControlsStep>;

struct PrintRecipe {
  std::vector<PrintStep> steps;
};

// The grid printed last (a grid among a form's controls included) and its
// last text column; the export writes it. Null when no grid was printed.
struct PrintedGrid {
  const GridSnapshot* grid = nullptr;
  int lastTextColumn = -1;
};
PrintedGrid lastPrintedGrid(const PrintRecipe& recipe);

// The heading texts given last (title, subtitle, third line), empty ones
// when there was no heading.
TitleStep lastTitle(const PrintRecipe& recipe);
