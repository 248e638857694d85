/*
 * Adds a document opener to the system platform calls: text starting with '/' opens as a local
 * file, anything else as a URL.
 */
#include "client/session/ui/desktop_platform.h"

#include <QDesktopServices>
#include <QUrl>

ClientPlatform desktopClientPlatform() {
  ClientPlatform platform = systemClientPlatform();
  platform.openDocument = [](const std::string& document) {
    const QString text = QString::fromStdString(document);
    QDesktopServices::openUrl(text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text));
  };
  return platform;
}
