#pragma once
// How every window of both programs reports to the user and asks for
// confirmation. All go through execModal (modal_seam.h).
#include <QString>

class QWidget;

// A notice with a single "確定" button.
void showInfo(const QString& message, QWidget* owner);

// The same notice raised by the program itself (a timer), not by what the
// user just did: it does not take the keyboard from the window being typed
// in, and the call returns at once (unfocused_window.h). home: the window
// it rests on.
void showInfoUnfocused(const QString& message, QWidget& home);

// A yes/no question: true only when the user answers yes (button, F4 or Y).
// With yesFirst the Yes button has the focus when the box opens, otherwise No.
bool confirmYesNo(const QString& message, QWidget* owner, bool yesFirst = false);

// The red warning: true only when the user confirms with its Yes button or F4.
bool confirmWarning(const QString& message, QWidget* owner, bool withYes = true);

// The length of a text in Big5 bytes: one for ASCII, two for other characters.
int big5ByteLength(const QString& text);
