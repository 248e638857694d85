#pragma once
// A virtual X server (Xvfb) on a display number it chooses itself, and the
// user at its keyboard: windows found by their titles with xdotool, key
// presses and typed text sent through the XTEST extension. Every wait has a
// deadline.
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "child_program.h"

namespace e2e {

// The full path of a program on PATH; empty when there is none.
QString findProgram(const QString& name);

struct XWindow {
  QString id;  // decimal, as xdotool writes it
  QString title;
  int x = 0, y = 0, width = 0, height = 0;
};

class VirtualScreen {
 public:
  // Wide enough for the client's main window whole.
  static constexpr QSize roomySize{1600, 1200};

  // Starts Xvfb with a screen of this size; running() tells whether it came up.
  VirtualScreen(const std::filesystem::path& folder, std::chrono::milliseconds deadline, QSize size = roomySize);
  bool running() const { return display_.size() > 1; }
  QString display() const { return display_; }
  // The environment of a program that draws on this screen.
  QProcessEnvironment environmentFor(QProcessEnvironment base) const;

  // The visible windows whose title matches the regular expression.
  std::vector<XWindow> windows(const QString& titlePattern) const;
  // Waits (xdotool search --sync) for a visible window whose title matches
  // and that passes the test; nothing when the deadline passes.
  std::optional<XWindow> waitForWindow(const QString& titlePattern, std::chrono::milliseconds deadline,
                                       const std::function<bool(const XWindow&)>& test = {}) const;
  // Waits until no visible window has this id.
  bool waitUntilGone(const XWindow& window, std::chrono::milliseconds deadline) const;
  // The window that has the keyboard focus.
  std::optional<XWindow> focused() const;
  // Whether no other shown window lies above this one (what a user sees on top).
  bool isOnTop(const XWindow& window) const;

  // Gives the window the keyboard focus, then sends keys (xdotool key names,
  // e.g. "Tab", "F4", "ctrl+a") or types text, to whichever window has it.
  bool focus(const XWindow& window) const;
  // Brings the window above the others, as a click on its title bar would
  // under a window manager (the virtual screen has none).
  bool raise(const XWindow& window) const;
  bool key(const QString& keys) const;
  bool type(const QString& text) const;
  // A click (or a double click) of the left button at a point inside the window.
  bool click(const XWindow& window, int x, int y, int times = 1) const;

  // The whole screen, as a window for saveShot.
  XWindow whole() const {
    return XWindow{.id = {}, .title = {}, .x = 0, .y = 0, .width = size_.width(), .height = size_.height()};
  }
  // The window's pixels as a PNG file; false when it cannot be read.
  bool saveShot(const XWindow& window, const std::filesystem::path& file) const;

 private:
  // Runs xdotool with these arguments; its standard output, or nothing when
  // it failed or did not end in time.
  QSize size_;
  std::optional<QString> xdotool(const QStringList& arguments,
                                 std::chrono::milliseconds deadline = std::chrono::seconds(20)) const;
  std::optional<XWindow> describe(const QString& id) const;

  std::unique_ptr<ChildProgram> server_;
  QString display_;
  QString xdotool_;
};

}  // namespace e2e
