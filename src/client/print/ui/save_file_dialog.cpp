/*
 * Runs Qt's own save dialog, not the platform's, through execModal so the choice can be steered,
 * and returns the first selected path, or an empty text on cancel.
 */
#include "client/print/ui/save_file_dialog.h"

#include <QFileDialog>

#include "shared/ui/modal_seam.h"

QString askSaveFileName(QWidget* owner, const QString& caption, const QString& filter,
                        const QString& defaultSuffix) {
  QFileDialog dialog(owner, caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The caller asks about replacing a file, so the dialog itself must not ask too.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(defaultSuffix);
  if (execModal(dialog) != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}
