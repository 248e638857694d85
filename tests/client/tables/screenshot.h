#pragma once
// Paints a window into a PNG file, so a test sees that it draws. The picture
// is kept in the folder that KESTRELON_SCREENSHOT_DIR names, to be looked at;
// without it, it goes to a temporary folder removed again at once, so a test
// run leaves nothing behind.
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

// Whether the picture was written.
inline bool keepScreenshot(QWidget& window, const QString& name) {
  QTemporaryDir scratch;
  QString folder = qEnvironmentVariable("KESTRELON_SCREENSHOT_DIR");
  if (folder.isEmpty()) folder = scratch.path();
  QDir().mkpath(folder);
  return window.grab().save(folder + u'/' + name + QStringLiteral(".png"));
}
