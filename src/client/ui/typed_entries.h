#pragma once
// The windows that hold what the agent types until it is saved (editors and
// new-record dialogs) say so when they are made. While one of them is alive
// with text typed into it, the session's idle close waits and lets its save
// log in again, so the agent's typing is never thrown away unsaved.
class QWidget;

// Marks the window as one whose typed text waits for its save.
void keepsTypedEntries(QWidget& window);
// True when the marked window holds text typed into it since it was filled.
bool holdsTypedEntries(const QWidget& window);
// True when any marked window, shown or between two showings, holds typed
// text: an editor whose save is under way has already closed.
bool anyWindowHoldsTypedEntries();
