#pragma once
// Small pieces the forms of both programs are built from: their fonts, their
// place on the screen, buttons driven by actions, the first focus.
#include <QFont>
#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QString>

class QEvent;

class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The forms' Big5 font at a pixel size.
QFont formFont(int pixelSize, bool bold);
// The buttons' font.
QFont buttonFont();

// A label for texts given by callers: plain text, never rich text.
QLabel* plainLabel(const QString& text, QWidget* parent);

// An action of the dialog itself, so its shortcut works while a button bound
// to it is hidden.
QAction* dialogAction(QDialog& dialog, const QString& text, const QKeySequence& shortcut);

// A password box: every character typed shows as "*".
void maskAsPassword(QLineEdit& edit);

// A button that triggers the action; its caption is the action's text.
QPushButton* actionButton(QAction* action, QWidget* parent);

// Centres the window on the screen it is on.
void centreOnScreen(QWidget& window);
// Centres the window's frame on a point (its owner's centre, say), yet keeps
// it wholly on its screen: without a window manager nothing else would.
void centreOn(QWidget& window, const QPoint& centre);
// Where a frame's top-left corner goes so the frame lies on the screen;
// a frame larger than the screen keeps its top-left corner on it.
QPoint keptOnScreen(QRect frame, const QRect& screen);

// Puts `second` right after `first` in the window's tab order.
void setTabOrderOf(QWidget& window, QWidget* first, QWidget* second);

// Gives the focus to the first visible, enabled widget of the tab order.
// Widgets inside `buttonPanel` come last: a window whose buttons were made
// before its fields still opens with the cursor in its first field.
void focusFirstInTabOrder(QWidget& window, const QWidget* buttonPanel = nullptr);

// Gives a control another style sheet (a new background) and keeps the font
// it has from its window, which a second style sheet would otherwise drop.
void restyleKeepingFont(QWidget& control, const QString& styleSheet);

// A press of Return or the keypad's Enter with no other modifier: the key that
// moves on to the next control (or runs a search) in every window.
bool isEnterPress(const QEvent* event);

// Enter on a push button of the window that has the focus clicks it, as Space
// does (Qt leaves Enter to a dialog's default button, and outside dialogs to
// nobody). True when the event was such a press; a window calls it from its
// key handler, where the keys its buttons leave alone arrive.
bool pressFocusedButton(QWidget& window, const QEvent* event);
