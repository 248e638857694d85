#include "shared/ui/form_building.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "shared/ui/chinese_fonts.h"

namespace {
constexpr int buttonPixelSize = 14;

// Esc first closes an open drop-down list or calendar, as everywhere else;
// only an Esc with none open reaches the window's own action. Qt 6.4 hands
// a window's Esc shortcut the key even while a list is dropped down, so the
// first Esc closed the whole window. Claiming the key for the popup before
// the shortcuts are looked at lets the popup have it.
class EscapeBelongsToPopup : public QObject {
 public:
  using QObject::QObject;

  // One for the application, made again should the application be.
  static void installOnce() {
    static QPointer<EscapeBelongsToPopup> installed;
    if (installed || !qApp) return;
    installed = new EscapeBelongsToPopup(qApp);
    qApp->installEventFilter(installed);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      event->accept();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QFont formFont(int pixelSize, bool bold) {
  QFont font(formFontFamily);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QFont buttonFont() {
  QFont font(buttonFontFamily);
  font.setPixelSize(buttonPixelSize);
  return font;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QAction* dialogAction(QDialog& dialog, const QString& text, const QKeySequence& shortcut) {
  auto* action = new QAction(text, &dialog);
  action->setShortcut(shortcut);
  if (shortcut == QKeySequence(Qt::Key_Escape)) EscapeBelongsToPopup::installOnce();
  dialog.addAction(action);
  return action;
}

void maskAsPassword(QLineEdit& edit) {
  edit.setEchoMode(QLineEdit::Password);
  // The style's own mask is a dot; 42 is "*".
  edit.setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

QPushButton* actionButton(QAction* action, QWidget* parent) {
  auto* button = new QPushButton(action->text(), parent);
  button->setFont(buttonFont());
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  return button;
}

QPoint keptOnScreen(QRect frame, const QRect& screen) {
  // A frame wider or taller than the screen keeps its left or top edge on it.
  frame.moveRight(std::min(frame.right(), screen.right()));
  frame.moveBottom(std::min(frame.bottom(), screen.bottom()));
  frame.moveLeft(std::max(frame.left(), screen.left()));
  frame.moveTop(std::max(frame.top(), screen.top()));
  return frame.topLeft();
}

void centreOn(QWidget& window, const QPoint& centre) {
  QRect frame = window.frameGeometry();
  frame.moveCenter(centre);
  const QScreen* screen = window.screen();
  window.move(screen ? keptOnScreen(frame, screen->availableGeometry()) : frame.topLeft());
}

void centreOnScreen(QWidget& window) {
  if (const QScreen* screen = window.screen()) centreOn(window, screen->availableGeometry().center());
}

void focusFirstInTabOrder(QWidget& window, const QWidget* buttonPanel) {
  QWidget* firstButton = nullptr;
  for (QWidget* widget = window.nextInFocusChain(); widget && widget != &window;
       widget = widget->nextInFocusChain()) {
    if (!widget->isVisibleTo(&window) || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    if (buttonPanel && buttonPanel->isAncestorOf(widget)) {
      if (!firstButton) firstButton = widget;
      continue;
    }
    widget->setFocus(Qt::TabFocusReason);
    return;
  }
  if (firstButton) firstButton->setFocus(Qt::TabFocusReason);
}

void setTabOrderOf(QWidget& window, QWidget* first, QWidget* second) {
  // Qt 6.4 leaves the chain unchanged while the window holds widgets that
  // take no focus (labels), so those take tab focus for the moment. Not a
  // widget with a focus proxy (a memo's viewport): its policy is handed on
  // to the proxy, and putting it back would leave the memo without focus.
  QList<QWidget*> withoutFocus;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (child->focusPolicy() == Qt::NoFocus && !child->focusProxy()) {
      child->setFocusPolicy(Qt::TabFocus);
      withoutFocus.append(child);
    }
  }
  QWidget::setTabOrder(first, second);
  for (QWidget* child : withoutFocus) child->setFocusPolicy(Qt::NoFocus);
}

bool isEnterPress(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool pressFocusedButton(QWidget& window, const QEvent* event) {
  if (!isEnterPress(event)) return false;
  auto* button = qobject_cast<QPushButton*>(window.focusWidget());
  if (button == nullptr || !button->isEnabled() || !button->isVisible()) return false;
  button->click();
  return true;
}

void restyleKeepingFont(QWidget& control, const QString& styleSheet) {
  // The font becomes the control's own before the style sheet changes.
  QFont font = control.font();
  font.setResolveMask(QFont::AllPropertiesResolved);
  control.setFont(font);
  control.setStyleSheet(styleSheet);
}
