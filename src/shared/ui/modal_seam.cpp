#include "shared/ui/modal_seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <utility>

namespace {

ModalAnswerer& installedAnswerer() {
  static ModalAnswerer answerer;
  return answerer;
}

template <typename Widget>
QList<Widget*> visibleChildren(QDialog& dialog) {
  QList<Widget*> visible;
  for (Widget* child : dialog.findChildren<Widget*>())
    if (child->isVisibleTo(&dialog)) visible.append(child);
  return visible;
}

ModalShown describe(QDialog& dialog) {
  QStringList labels;
  for (QLabel* label : visibleChildren<QLabel>(dialog)) labels.append(label->text());
  QStringList buttons;
  for (QAbstractButton* button : visibleChildren<QAbstractButton>(dialog))
    buttons.append(button->text());
  return ModalShown{dialog, QString::fromLatin1(dialog.metaObject()->className()),
                    dialog.windowTitle(), labels.join(u'\n'), buttons};
}

int answerShown(QDialog& dialog, const ModalAnswerer& answerer) {
  dialog.setResult(0);
  dialog.show();
  const int result = answerer(describe(dialog));
  dialog.hide();
  dialog.setResult(result);
  return result;
}

// The window that takes the keyboard once a modal dialog has closed: a
// dialog still open beneath it (a box the main window raised over an open
// editor goes back to the editor), or else the window it was shown over.
QWidget* windowBeneath(const QDialog& dialog) {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dialog) return modal;
  return dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
}

}  // namespace

int execModal(QDialog& dialog) {
  if (const ModalAnswerer& answerer = installedAnswerer()) return answerShown(dialog, answerer);
  const int result = dialog.exec();
  // The keyboard goes back to the window beneath. A window manager would do
  // that; without one (a bare X server) the keys went nowhere and the
  // window's shortcuts were dead until it was clicked.
  if (QWidget* beneath = windowBeneath(dialog); beneath && beneath->isVisible()) beneath->activateWindow();
  return result;
}

bool modalAnswererInstalled() { return static_cast<bool>(installedAnswerer()); }

int pressButton(const ModalShown& shown, const QString& caption) {
  for (QAbstractButton* button : visibleChildren<QAbstractButton>(shown.dialog)) {
    if (button->text() == caption) {
      button->click();
      return shown.dialog.result();
    }
  }
  return -1;
}

ScopedModalAnswerer::ScopedModalAnswerer(ModalAnswerer answerer)
    : previous_(std::exchange(installedAnswerer(), std::move(answerer))) {}

ScopedModalAnswerer::~ScopedModalAnswerer() { installedAnswerer() = std::move(previous_); }
