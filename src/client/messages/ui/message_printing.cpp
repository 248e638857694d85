/*
 * Sends the message windows to the print preview: the list's grid, or one message form's controls,
 * each under the session's print heading and the window's caption, in a preview that stays open
 * until it is closed.
 */
#include "client/messages/ui/message_printing.h"

#include <QDialog>
#include <QTableWidget>

#include "client/print/page_units.h"
#include "client/print/ui/grid_capture.h"
#include "client/print/ui/print_preview_form.h"
#include "shared/ui/modal_seam.h"

void printMessageList(QDialog& list, const QTableWidget& grid, const QString& printHeading) {
  TPrintPreviewForm preview(&list);
  // The grid is captured only to measure how wide its columns are in total; printGrid then prints
  // from the live grid.
  preview.setOrientation(needsLandscape(captureGrid(grid).totalWidth()) ? QPageLayout::Landscape : QPageLayout::Portrait);
  preview.printTitle(printHeading, list.windowTitle(), QString());
  preview.printGrid(50, 130, grid, 6);
  // The preview is a local, so it must stay modal here until the user closes it.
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
