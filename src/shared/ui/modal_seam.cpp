#include "shared/ui/modal_seam.h"

#include <QAbstractButton>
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

}  // namespace

int execModal(QDialog& dialog) {
  if (const ModalAnswerer& answerer = installedAnswerer()) return answerShown(dialog, answerer);
  const int result = dialog.exec();
  // The keyboard goes back to the window the dialog was shown over. A window
  // manager would do that; without one (a bare X server) the keys went
  // nowhere and the owner's shortcuts were dead until it was clicked.
  if (QWidget* owner = dialog.parentWidget(); owner && owner->window()->isVisible()) owner->window()->activateWindow();
  return result;
}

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
