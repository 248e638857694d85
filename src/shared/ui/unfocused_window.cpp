#include "shared/ui/unfocused_window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <chrono>

#include "shared/ui/form_building.h"

namespace {

// How long after showing an activation is the platform's, not the user's.
constexpr std::chrono::milliseconds showingMoment{1000};
// A window shown while others of these are open lies this far below and to
// the right of where it would be, so none hides another's text.
constexpr int cascadeStep = 60;

// Lives as the window's child, so it goes with the window.
class UnfocusedWindowKeeper : public QObject {
 public:
  UnfocusedWindowKeeper(QWidget& window, QWidget& home)
      : QObject(&window), window_(window), home_(&home), typedInto_(QApplication::activeWindow()) {
    qApp->installEventFilter(this);
    ++kept_;
  }
  ~UnfocusedWindowKeeper() override {
    --kept_;
    qApp->removeEventFilter(this);
  }
  UnfocusedWindowKeeper(const UnfocusedWindowKeeper&) = delete;
  UnfocusedWindowKeeper& operator=(const UnfocusedWindowKeeper&) = delete;

  void show() {
    moveOnto(QApplication::activeModalWidget());
    const int others = kept_ - 1;
    shownAt_ = std::chrono::steady_clock::now();
    window_.show();  // placed by the window itself
    QRect frame = window_.frameGeometry();
    frame.translate(others * cascadeStep, others * cascadeStep);
    place_ = window_.screen() ? keptOnScreen(frame, window_.screen()->availableGeometry()) : frame.topLeft();
    showWithoutKeyboard();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (window_.isAncestorOf(widget)) clicked_ = true;
        break;
      case QEvent::WindowActivate:
        if (widget == &window_) refuseKeyboardUnasked();
        break;
      case QEvent::Show:
        // A dialog is told it shows before it counts as modal.
        if (widget != &window_ && widget->isWindow()) settleLater();
        break;
      case QEvent::Hide:
        if (widget == &window_) giveKeyboardBack();
        else if (widget->isWindow()) windowHidden(*widget);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void windowHidden(QWidget& hidden) {
    // At once: a closed dialog is often destroyed before the event loop runs
    // again, and would take this window with it.
    if (&hidden == window_.parentWidget()) moveOnto(QApplication::activeModalWidget());
    if (&hidden == typedInto_) keyboardWanted_ = true;
    settleLater();
  }

  // Once the dialogs have opened or closed, and a closing has given the
  // keyboard to the window beneath: rests on the topmost dialog, and takes
  // the keyboard when the window typed in has gone and nothing lies above.
  void settleLater() {
    if (settlePosted_) return;
    settlePosted_ = true;
    QMetaObject::invokeMethod(this, [this] { settle(); }, Qt::QueuedConnection);
  }

  void settle() {
    settlePosted_ = false;
    if (!window_.isVisible()) return;
    QWidget* top = QApplication::activeModalWidget();
    // A box of its own kind lies above it and is answered first.
    if (top && top->metaObject() != window_.metaObject()) moveOnto(top);
    if (!keyboardWanted_ || (typedInto_ && typedInto_->isVisible())) return;
    if (top && top != window_.parentWidget()) return;
    keyboardWanted_ = false;
    window_.raise();
    window_.activateWindow();
  }

  // Closed with the keyboard (it was clicked, or took it): the keyboard goes
  // to the window beneath, as after a modal dialog; with no window manager
  // nothing else would give it.
  void giveKeyboardBack() {
    // A click asks the window system for the keyboard, which may not have
    // answered yet.
    if (QApplication::activeWindow() != &window_ && !clicked_) return;
    QWidget* beneath = QApplication::activeModalWidget();
    if (!beneath) beneath = home_;
    if (beneath && beneath->isVisible()) beneath->activateWindow();
  }

  // Shown again it keeps its place in the stack of windows (a window
  // manager's or a bare X server's): it is put on top, as a new box is, and
  // where it was.
  void showWithoutKeyboard() {
    shownAt_ = std::chrono::steady_clock::now();
    window_.show();
    window_.move(place_);
    window_.raise();
  }

  // A platform that activates every window it shows (Qt's offscreen one, a
  // window manager that ignores the request) gives this one the keyboard as
  // it shows, before anyone could click it: it goes back to the topmost
  // dialog, or else to the window typed in.
  void refuseKeyboardUnasked() {
    if (clicked_ || std::chrono::steady_clock::now() - shownAt_ > showingMoment) return;
    QWidget* back = QApplication::activeModalWidget();
    if (!back) back = typedInto_;
    if (back && back->isVisible()) back->activateWindow();
  }

  // Re-parenting hides a window; it comes back where it was.
  void moveOnto(QWidget* owner) {
    if (!owner) owner = home_;
    if (!owner || owner == window_.parentWidget()) return;
    const bool visible = window_.isVisible();
    window_.setParent(owner, window_.windowFlags());
    if (visible) showWithoutKeyboard();
  }

  QWidget& window_;
  QPointer<QWidget> home_;
  QPointer<QWidget> typedInto_;
  bool clicked_ = false;
  bool settlePosted_ = false;
  // The window typed in has closed: the keyboard is this window's next.
  bool keyboardWanted_ = false;
  std::chrono::steady_clock::time_point shownAt_;
  QPoint place_;
  // How many windows are kept so, on the screen together.
  static inline int kept_ = 0;
};

}  // namespace

void showUnfocused(QWidget& window, QWidget& home) {
  window.setAttribute(Qt::WA_ShowWithoutActivating);
  window.setAttribute(Qt::WA_DeleteOnClose);
  (new UnfocusedWindowKeeper(window, home))->show();
}
