#include "client/messages/ui/message_printing.h"

#include <QDialog>
#include <QTableWidget>

#include "client/print/ui/print_preview_form.h"
#include "shared/ui/modal_seam.h"

namespace {

// The widest grid that still prints on a portrait page.
constexpr int portraitGridWidth = 701;

int columnWidths(const QTableWidget& grid) {
  int width = 0;
  for (int column = 0; column < grid.columnCount(); ++column) width += grid.columnWidth(column);
  return width;
}

}  // namespace

void printMessageList(QDialog& list, const QTableWidget& grid, const QString& printHeading) {
  TPrintPreviewForm preview(&list);
  preview.setOrientation(columnWidths(grid) > portraitGridWidth ? QPageLayout::Landscape : QPageLayout::Portrait);
  preview.printTitle(printHeading, list.windowTitle(), QString());
  preview.printGrid(50, 130, grid, 6);
  execModal(preview);
}

void printMessageForm(QDialog& form, const QString& printHeading) {
  TPrintPreviewForm preview(&form);
  preview.lastTextColumn = 2;
  preview.setOrientation(QPageLayout::Portrait);
  preview.printTitle(printHeading, form.windowTitle(), QString());
  preview.printControls(form, 30, 120, false);
  execModal(preview);
}
