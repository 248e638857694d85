/*
 * Tells a screenless run apart by Qt's platform name, and answers a modal box there by echoing its
 * text and then clicking its focused button or rejecting the box.
 */
#include "server/ui/screenless_boxes.h"

#include <QAbstractButton>
#include <QGuiApplication>

#include <iostream>

bool runsWithoutScreen() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

int answerWithDefaultButton(const ModalShown& shown) {
  std::cerr << shown.text.toStdString() << std::endl;
  auto* focused = qobject_cast<QAbstractButton*>(shown.dialog.focusWidget());
  if (focused && focused->isVisibleTo(&shown.dialog) && focused->isEnabled()) {
    focused->click();
    return shown.dialog.result();
  }
  // No usable button has the focus, so the box is rejected as its close box would reject it.
  shown.dialog.reject();
  return shown.dialog.result();
}
