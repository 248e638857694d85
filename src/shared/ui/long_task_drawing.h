#pragma once
// Windows drawn before a task that holds up the event loop (a backup, a
// restore): painted only once the loop runs again, they would stay blank or
// keep the picture of a dialog closed just before until the task ends.
class QWidget;

// Draws every shown window again at once.
void redrawWindowsBeforeLongTask();

// Shows the window and waits (a second at most) until the window system has
// put it on the screen, then draws every shown window.
void showDrawnBeforeLongTask(QWidget& window);
