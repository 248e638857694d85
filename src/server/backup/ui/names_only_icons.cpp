#include "server/backup/ui/names_only_icons.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

#include "server/backup/ui/backup_messages.h"

namespace {

class NamesOnlyIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
  // In Chinese, as the rest of the dialog: the system's file type names
  // come in the system's language ("unknown").
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QFileIconProvider::type(info);
    if (info.suffix().compare(QStringLiteral("tbk"), Qt::CaseInsensitive) == 0) return backupMessage::archiveType;
    return backupMessage::fileType(info.suffix().toUpper());
  }
};

}  // namespace

void judgeFilesByNameOnly(QFileDialog& dialog) {
  // Never destroyed: a dialog's file-information thread may still ask it
  // while the dialog goes.
  static auto* provider = new NamesOnlyIconProvider;
  dialog.setIconProvider(provider);
}
