#pragma once
// Shows a window that the program raises by itself (a timer's notice) without
// taking the keyboard from the window the user is typing in: the keys go on
// to that window, and the new window takes them only once it is clicked, or
// once the window typed in has closed.
//
// A modal dialog blocks every window that is not its own, so the window rests
// on the topmost modal dialog (on `home` when none is open): it moves onto a
// dialog as it opens and down to the next one as it closes, and can always
// be clicked. Only a box of its own kind (a question asked meanwhile) lies
// above it, to be answered first.
class QWidget;

// The window must be a top-level window that deletes itself on closing;
// home is the window it rests on when no modal dialog is open.
void showUnfocused(QWidget& window, QWidget& home);
