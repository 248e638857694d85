/*
 * Records when the last key press or input-method event arrived anywhere in the application,
 * through a filter installed on the application while the object lives, and reports how much of
 * the two-second pause is still left.
 */
#include "client/main/ui/typing_pause.h"

#include <QCoreApplication>
#include <QEvent>

TypingPause::TypingPause(QObject* parent) : QObject(parent) {
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

TypingPause::~TypingPause() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

std::chrono::milliseconds TypingPause::remaining() const {
  if (!lastKey_) return std::chrono::milliseconds(0);
  const auto since = std::chrono::steady_clock::now() - *lastKey_;
  if (since >= pause) return std::chrono::milliseconds(0);
  // Rounds up: 1500.2 ms since the last key leaves 500 ms, not 499.
  return std::chrono::ceil<std::chrono::milliseconds>(pause - since);
}

// Chinese arrives through the input method rather than as key presses.
bool TypingPause::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
    lastKey_ = std::chrono::steady_clock::now();
  return QObject::eventFilter(watched, event);
}
