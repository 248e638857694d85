#include "shared/ui/unfocused_window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <chrono>

namespace {

// How long after showing an activation is the platform's, not the user's.
constexpr std::chrono::milliseconds showingMoment{1000};

// Lives as the window's child, so it goes with the window.
class UnfocusedWindowKeeper : public QObject {
 public:
  UnfocusedWindowKeeper(QWidget& window, QWidget& home)
      : QObject(&window), window_(window), home_(&home), typedInto_(QApplication::activeWindow()) {
    qApp->installEventFilter(this);
  }
  ~UnfocusedWindowKeeper() override { qApp->removeEventFilter(this); }
  UnfocusedWindowKeeper(const UnfocusedWindowKeeper&) = delete;
  UnfocusedWindowKeeper& operator=(const UnfocusedWindowKeeper&) = delete;

  void show() {
    moveOntoTopWindow();
    showWithoutKeyboard();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress && widget && window_.isAncestorOf(widget)) clicked_ = true;
    if (widget == &window_ && event->type() == QEvent::WindowActivate) refuseKeyboardUnasked();
    const bool shown = event->type() == QEvent::Show;
    if (!shown && event->type() != QEvent::Hide) return false;
    if (widget == &window_) {
      if (!shown) giveKeyboardBack();
      return false;
    }
    if (!widget || !widget->isWindow()) return false;
    if (shown) {
      // A dialog is told it shows before it counts as modal.
      if (widget->isModal())
        QMetaObject::invokeMethod(this, [this] { moveOntoTopWindow(); }, Qt::QueuedConnection);
      return false;
    }
    // At once: a closed dialog is often destroyed before the event loop runs
    // again, and would take this window with it.
    if (widget->isModal()) moveOntoTopWindow();
    if (widget == typedInto_) {
      typedInto_ = nullptr;
      // Once the modal loop has ended, and the closing has activated the
      // window beneath it, the keyboard passes on to this one.
      QMetaObject::invokeMethod(this, [this] { takeKeyboard(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  // Closed with the keyboard (it was clicked, or took it): the keyboard goes
  // to the window beneath, as after a modal dialog; with no window manager
  // nothing else would give it.
  void giveKeyboardBack() {
    if (QApplication::activeWindow() != &window_) return;
    QWidget* beneath = QApplication::activeModalWidget();
    if (!beneath) beneath = home_;
    if (beneath && beneath->isVisible()) beneath->activateWindow();
  }

  void showWithoutKeyboard() {
    shownAt_ = std::chrono::steady_clock::now();
    window_.show();
  }

  // A platform that activates every window it shows (Qt's offscreen one, a
  // window manager that ignores the request) gives this one the keyboard as
  // it shows, before anyone could click it: it goes back to the window typed in.
  void refuseKeyboardUnasked() {
    if (clicked_ || std::chrono::steady_clock::now() - shownAt_ > showingMoment) return;
    if (typedInto_ && typedInto_->isVisible()) typedInto_->activateWindow();
  }

  void takeKeyboard() {
    if (!window_.isVisible()) return;
    window_.raise();
    window_.activateWindow();
  }

  // Re-parenting hides a window; it comes back where it was.
  void moveOntoTopWindow() {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = home_;
    if (!owner || owner == window_.parentWidget()) return;
    const bool visible = window_.isVisible();
    const QPoint at = window_.pos();
    window_.setParent(owner, window_.windowFlags());
    if (!visible) return;
    window_.move(at);
    showWithoutKeyboard();
  }

  QWidget& window_;
  QPointer<QWidget> home_;
  QPointer<QWidget> typedInto_;
  bool clicked_ = false;
  std::chrono::steady_clock::time_point shownAt_;
};

}  // namespace

void showUnfocused(QWidget& window, QWidget& home) {
  window.setAttribute(Qt::WA_ShowWithoutActivating);
  window.setAttribute(Qt::WA_DeleteOnClose);
  (new UnfocusedWindowKeeper(window, home))->show();
}
