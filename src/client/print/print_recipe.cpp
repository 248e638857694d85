/*
 * Scans a recipe's steps in order, so a later step overrides an earlier one. lastPrintedGrid keeps
 * the grid of the last grid step, or of the last form holding a grid; lastTitle keeps the last
 * heading.
 */
#include "client/print/print_recipe.h"

namespace {

// The last grid of a form's controls, if it holds one.
const GridSnapshot* lastGridOf(const FormSnapshot& form) {
  const GridSnapshot* found = nullptr;
  for (const FormItem& item : form.items)
    if (const auto* grid = std::get_if<FormGrid>(&item)) found = &grid->grid;
  return found;
}

}  // namespace

PrintedGrid lastPrintedGrid(const PrintRecipe& recipe) {
  PrintedGrid printed;
  for (const PrintStep& step : recipe.steps) {
    if (const auto* grid = std::get_if<GridStep>(&step)) {
      printed = {&grid->grid, grid->lastTextColumn};
    } else if (const auto* controls = std::get_if<ControlsStep>(&step)) {
      // A form without a grid leaves the grid found earlier in place.
      if (const GridSnapshot* inner = lastGridOf(controls->form))
        printed = {inner, controls->lastTextColumn};
    }
  }
  return printed;
}

TitleStep lastTitle(const PrintRecipe& recipe) {
  TitleStep title;
  for (const PrintStep& step : recipe.steps)
    if (const auto* t = std::get_if<TitleStep>(&step)) title = *t;
  return title;
}
