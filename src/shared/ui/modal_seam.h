#pragma once
// Every message box and modal dialog of both programs is run through
// execModal, so a test can answer it the way a user would and see what it
// showed. Without an answerer the real modal loop runs.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "shared/ui/modal_results.h"

// What a modal dialog shows when it opens.
struct ModalShown {
  QDialog& dialog;
  QString kind;         // the dialog's class name, e.g. "TYesNoForm"
  QString caption;      // window title
  QString text;         // the texts of its visible labels, one per line
  QStringList buttons;  // captions of its visible buttons, in child order
};

// Answers a shown dialog with the modal result a user would cause.
using ModalAnswerer = std::function<int(const ModalShown&)>;

// Shows the dialog modally and returns its modal result. With an answerer
// installed the dialog is shown without a modal loop, the answerer's result
// is returned and the dialog is closed again.
int execModal(QDialog& dialog);

// True while an answerer is installed: a dialog shown without a modal loop
// goes through execModal then, so the test answers it too.
bool modalAnswererInstalled();

// Clicks the visible button with this caption, as a user would, and returns
// the modal result it set; -1 when the dialog has no such button.
int pressButton(const ModalShown& shown, const QString& caption);

// Installs an answerer for its lifetime (the previous one is restored).
class ScopedModalAnswerer {
 public:
  explicit ScopedModalAnswerer(ModalAnswerer answerer);
  ~ScopedModalAnswerer();
  ScopedModalAnswerer(const ScopedModalAnswerer&) = delete;
  ScopedModalAnswerer& operator=(const ScopedModalAnswerer&) = delete;

 private:
  ModalAnswerer previous_;
};
