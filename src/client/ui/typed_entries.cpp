/*
 * Marks windows with a dynamic property and, when asked, searches their editable line and
 * plain-text boxes for text changed by the user. anyWindowHoldsTypedEntries walks every top-level
 * widget, shown or hidden, and searches only the marked ones.
 */
#include "client/ui/typed_entries.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

constexpr const char* keepsTypedEntriesProperty = "keepsTypedEntries";

// Setting a box's text by code clears its modified state; typing, pasting
// and deleting set it.
bool typedInto(const QLineEdit& box) { return !box.isReadOnly() && box.isModified(); }
bool typedInto(const QPlainTextEdit& memo) { return !memo.isReadOnly() && memo.document()->isModified(); }

template <class Box>
bool anyTypedInto(const QWidget& window) {
  // A box inside a separate window parented here, such as a dialog, belongs to that window and is
  // checked only if that window is marked itself.
  for (const Box* box : window.findChildren<Box*>())
    if (box->window() == &window && typedInto(*box)) return true;
  return false;
}

}  // namespace

void keepsTypedEntries(QWidget& window) { window.setProperty(keepsTypedEntriesProperty, true); }

bool holdsTypedEntries(const QWidget& window) {
  return anyTypedInto<QLineEdit>(window) || anyTypedInto<QPlainTextEdit>(window);
}

bool anyWindowHoldsTypedEntries() {
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->property(keepsTypedEntriesProperty).toBool() && holdsTypedEntries(*window)) return true;
  return false;
}
