#pragma once
// Typing into a widget as a keyboard with an input method would: one key
// event per character, Chinese included (QTest's own typing knows ASCII only).
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void typeText(QWidget* widget, const QString& text) {
  for (char32_t c : text.toUcs4()) {
    const QString one = QString::fromUcs4(&c, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
    QApplication::sendEvent(widget, &release);
  }
}

#include <QTest>

// A key pressed in the window, which becomes the active window first, so its
// shortcuts work as they would under the user's hand.
inline void pressKey(QWidget& window, Qt::Key key) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
  QTest::keyClick(target, key);
}
