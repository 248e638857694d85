/*
 * Runs an Xvfb server on the first free display and drives it from outside: each query or input is
 * a separate xdotool run with DISPLAY pointed at that display, and a failure or timeout comes back
 * as nothing or false. `windows` and `describe` turn xdotool's window ids and geometry into
 * XWindow values; `waitForWindow` and `waitUntilGone` poll these every 200 ms. `isOnTop` and
 * `saveShot` skip xdotool and open their own short xcb connection to read the stacking order and
 * the screen's pixels.
 */
#include "virtual_screen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(200);

// Qt's waits take plain milliseconds as int, so 30 s becomes 30000.
int count(std::chrono::milliseconds d) { return static_cast<int>(d.count()); }

}  // namespace

// PATH folders are tried in order and the first executable file wins; an empty result means the
// tool is missing, which stops the constructor early for Xvfb and makes every xdotool call fail.
QString findProgram(const QString& name) {
  const QStringList folders = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
  for (const QString& folder : folders) {
    const QFileInfo candidate(QDir(folder), name);
    if (candidate.isFile() && candidate.isExecutable()) return candidate.absoluteFilePath();
  }
  return {};
}

// -displayfd: Xvfb takes the first free display number and writes it on
// standard output once it accepts clients.
VirtualScreen::VirtualScreen(const std::filesystem::path& folder, std::chrono::milliseconds deadline, QSize size)
    : size_(size), xdotool_(findProgram(QStringLiteral("xdotool"))) {
  const QString xvfb = findProgram(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) return;
  // No key repeat ("-r"): on a loaded machine the release of a key sent by
  // xdotool can come late enough for the server to repeat it, and a second
  // Enter answers the next box before the test sees it.
  server_ = std::make_unique<ChildProgram>(
      xvfb,
      QStringList{"-displayfd", "1", "-screen", "0", QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), "-nolisten",
                  "tcp", "-noreset", "-r"},
      folder,
      QProcessEnvironment::systemEnvironment());
  // Without the newline in time, display_ stays empty.
  if (!server_->started() || !server_->waitForOutput(QStringLiteral("\n"), deadline)) return;
  bool number = false;
  // Output "3\n" trims to "3" and gives display ":3"; anything that is not a number leaves
  // display_ empty.
  const int display = server_->output().trimmed().toInt(&number);
  if (number) display_ = QStringLiteral(":") + QString::number(display);
}

QProcessEnvironment VirtualScreen::environmentFor(QProcessEnvironment base) const {
  base.insert(QStringLiteral("DISPLAY"), display_);
  base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // Removed so a program started with this environment does not pick up the host's Wayland session
  // instead of the virtual X display.
  base.remove(QStringLiteral("WAYLAND_DISPLAY"));
  return base;
}

std::optional<QString> VirtualScreen::xdotool(const QStringList& arguments, std::chrono::milliseconds deadline) const {
  if (xdotool_.isEmpty() || !running()) return std::nullopt;
  QProcess run;
  run.setProcessEnvironment(environmentFor(QProcessEnvironment::systemEnvironment()));
  run.start(xdotool_, arguments);
  // On timeout the run is killed and given up to five seconds to end before the result is dropped.
  if (!run.waitForFinished(count(deadline))) {
    run.kill();
    run.waitForFinished(5'000);
    return std::nullopt;
  }
  // A crash or a nonzero exit counts as failure just like a timeout.
  if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(run.readAllStandardOutput());
}

std::optional<XWindow> VirtualScreen::describe(const QString& id) const {
  const std::optional<QString> title = xdotool({"getwindowname", id});
  const std::optional<QString> shape = xdotool({"getwindowgeometry", "--shell", id});
  // A window that closes between the two runs yields nothing rather than a half-filled XWindow.
  if (!title || !shape) return std::nullopt;
  XWindow window{.id = id, .title = title->trimmed()};
  for (const QString& line : shape->split(u'\n', Qt::SkipEmptyParts)) {
    // Shell output lines such as "WIDTH=640" set width to 640; other names are ignored.
    const QString name = line.section(u'=', 0, 0), value = line.section(u'=', 1);
    if (name == u"X") window.x = value.toInt();
    if (name == u"Y") window.y = value.toInt();
    if (name == u"WIDTH") window.width = value.toInt();
    if (name == u"HEIGHT") window.height = value.toInt();
  }
  return window;
}

std::vector<XWindow> VirtualScreen::windows(const QString& titlePattern) const {
  std::vector<XWindow> found;
  const std::optional<QString> ids = xdotool({"search", "--onlyvisible", "--name", titlePattern});
  if (!ids) return found;
  for (const QString& id : ids->split(u'\n', Qt::SkipEmptyParts))
    if (std::optional<XWindow> window = describe(id.trimmed())) found.push_back(*window);
  return found;
}

std::optional<XWindow> VirtualScreen::waitForWindow(const QString& titlePattern, std::chrono::milliseconds deadline,
                                                    const std::function<bool(const XWindow&)>& test) const {
  const QDeadlineTimer until(deadline);
  while (!until.hasExpired()) {
    // Blocks until some window has the title, then looks at each.
    if (!xdotool({"search", "--sync", "--onlyvisible", "--name", titlePattern},
                 std::chrono::milliseconds(until.remainingTime())))
      return std::nullopt;
    for (const XWindow& window : windows(titlePattern))
      if (!test || test(window)) return window;
    QThread::msleep(count(pollInterval));
  }
  return std::nullopt;
}

bool VirtualScreen::waitUntilGone(const XWindow& window, std::chrono::milliseconds deadline) const {
  const QDeadlineTimer until(deadline);
  for (;;) {
    // Lists every visible window whose name matches "."; a failed search is not taken as gone, so
    // the loop keeps asking until the deadline.
    const std::optional<QString> ids = xdotool({"search", "--onlyvisible", "--name", "."});
    if (ids && !ids->split(u'\n', Qt::SkipEmptyParts).contains(window.id)) return true;
    if (until.hasExpired()) return false;
    QThread::msleep(count(pollInterval));
  }
}

std::optional<XWindow> VirtualScreen::focused() const {
  const std::optional<QString> id = xdotool({"getwindowfocus"});
  if (!id) return std::nullopt;
  return describe(id->trimmed());
}

bool VirtualScreen::focus(const XWindow& window) const {
  return xdotool({"windowfocus", "--sync", window.id}).has_value();
}

bool VirtualScreen::raise(const XWindow& window) const {
  return xdotool({"windowraise", window.id}).has_value();
}

// Space-separated names become separate key arguments: "Tab Tab Tab Tab" presses Tab four times,
// 40 ms apart, after held modifiers are cleared.
bool VirtualScreen::key(const QString& keys) const {
  QStringList arguments{"key", "--clearmodifiers", "--delay", "40"};
  arguments += keys.split(u' ', Qt::SkipEmptyParts);
  return xdotool(arguments).has_value();
}

bool VirtualScreen::type(const QString& text) const {
  // The whole text goes as one argument and is typed character by character, 40 ms apart.
  return xdotool({"type", "--clearmodifiers", "--delay", "40", text}).has_value();
}

bool VirtualScreen::click(const XWindow& window, int x, int y, int times) const {
  // The pointer is moved relative to the window and the move is awaited before button 1 is clicked
  // `times` times, 80 ms apart.
  return xdotool({"mousemove", "--sync", "--window", window.id, QString::number(x), QString::number(y), "click",
                  "--repeat", QString::number(times), "--delay", "80", "1"})
      .has_value();
}

// Reads the screen's pixels where the window lies, so a dialog over it shows
// as the user sees it.
bool VirtualScreen::isOnTop(const XWindow& window) const {
  if (!running()) return false;
  const QByteArray name = display_.toLatin1();
  xcb_connection_t* x = xcb_connect(name.constData(), nullptr);
  bool onTop = false;
  if (!xcb_connection_has_error(x)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // The root's children are the top-level windows in stacking order; unmapped ones are skipped,
    // so the topmost viewable child decides.
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr)) {
      // Children come bottom to top: the last one shown is on top.
      const xcb_window_t* children = xcb_query_tree_children(tree);
      for (int i = xcb_query_tree_children_length(tree) - 1; i >= 0; --i) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr);
        const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!shown) continue;
        // xdotool prints window ids in decimal, so the xcb id is compared as a decimal string.
        onTop = QString::number(children[i]) == window.id;
        break;
      }
      std::free(tree);
    }
  }
  // Done even when the connection failed, as xcb requires for every connection it returns.
  xcb_disconnect(x);
  return onTop;
}

bool VirtualScreen::saveShot(const XWindow& window, const std::filesystem::path& file) const {
  if (!running() || window.width <= 0 || window.height <= 0) return false;
  const QByteArray name = display_.toLatin1();
  xcb_connection_t* x = xcb_connect(name.constData(), nullptr);
  if (xcb_connection_has_error(x)) {
    xcb_disconnect(x);
    return false;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  // The part of the window on the screen: a window placed a few pixels past
  // its edge (as Qt places a dialog larger than its owner) is read as shown.
  const int left = std::max(window.x, 0), top = std::max(window.y, 0);
  // A window at x = -4 and 1032 wide on a 1024-wide screen reads from left 0 with shownWidth
  // min(1028, 1024) - 0 = 1024.
  const int shownWidth = std::min<int>(window.x + window.width, screen->width_in_pixels) - left;
  const int shownHeight = std::min<int>(window.y + window.height, screen->height_in_pixels) - top;
  if (shownWidth <= 0 || shownHeight <= 0) {
    xcb_disconnect(x);
    return false;
  }
  const auto width = static_cast<uint16_t>(shownWidth);
  const auto height = static_cast<uint16_t>(shownHeight);
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      x,
      xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(left),
                    static_cast<int16_t>(top), width, height, ~0u),
      nullptr);
  bool saved = false;
  if (image != nullptr && image->depth == 24 &&
      xcb_get_image_data_length(image) >= static_cast<int>(width) * height * 4) {
    // The QImage only wraps the reply's buffer, so it is saved before the reply is freed below;
    // the check above ensures four bytes per pixel are there.
    const QImage pixels(xcb_get_image_data(image), width, height, width * 4, QImage::Format_RGB32);
    saved = pixels.save(QString::fromStdString(file.string()), "PNG");
  }
  std::free(image);
  xcb_disconnect(x);
  return saved;
}

}  // namespace e2e
