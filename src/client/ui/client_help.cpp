#include "client/ui/client_help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString clientWorkingFolder() {
  // Taken once: windows may change the current folder later (file dialogs).
  static const QString folder = QDir::currentPath();
  return folder;
}

void openClientHelp(const QString& page) {
  const QString file = clientWorkingFolder() + QStringLiteral("/client_help/") + page;
  if (QFileInfo::exists(file)) QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
