#pragma once
// Keeps a PNG of a window under /tmp/kestrelon-shots (or the folder that
// KESTRELON_SCREENSHOT_DIR names), so it can be looked at.
#include <QDir>
#include <QPixmap>
#include <QWidget>

inline QString keepScreenshot(QWidget& window, const QString& name) {
  QString folder = qEnvironmentVariable("KESTRELON_SCREENSHOT_DIR");
  if (folder.isEmpty()) folder = QStringLiteral("/tmp/kestrelon-shots");
  QDir().mkpath(folder);
  const QString file = folder + u'/' + name + QStringLiteral(".png");
  window.grab().save(file);
  return file;
}
