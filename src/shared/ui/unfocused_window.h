#pragma once
// Shows a window that the program raises by itself (a timer's notice) without
// taking the keyboard from the window the user is typing in: the keys go on
// to that window, and the new window takes them only once it is clicked, or
// once the window typed in has closed.
//
// A modal dialog blocks every window that is not its own, so the window is
// kept on the topmost modal dialog while there is one (it moves as they open
// and close), and on `home` otherwise: it can always be clicked.
class QWidget;

// The window must be a top-level window that deletes itself on closing;
// home is the window it rests on when no modal dialog is open.
void showUnfocused(QWidget& window, QWidget& home);
