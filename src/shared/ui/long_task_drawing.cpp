#include "shared/ui/long_task_drawing.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Neither input nor socket notifications are taken while waiting for the
// window system, so nothing else can start or end the program's work.
constexpr QEventLoop::ProcessEventsFlags windowSystemOnly =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;

}  // namespace

void redrawWindowsBeforeLongTask() {
  // The window system is first given a moment to report what a dialog
  // closed just before uncovered.
  QEventLoop settle;
  QTimer::singleShot(100, &settle, &QEventLoop::quit);
  settle.exec(windowSystemOnly);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) window->repaint();
}

void showDrawnBeforeLongTask(QWidget& window) {
  window.show();
  const QDeadlineTimer deadline(1000);
  while (!deadline.hasExpired() && !(window.windowHandle() && window.windowHandle()->isExposed()))
    QCoreApplication::processEvents(windowSystemOnly, 50);
  redrawWindowsBeforeLongTask();
}
