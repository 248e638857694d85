#include "server/backup/ui/names_only_icons.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

class NamesOnlyIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QFileIconProvider::type(info);
    const QMimeType mime = names_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  QMimeDatabase names_;
};

}  // namespace

void judgeFilesByNameOnly(QFileDialog& dialog) {
  // Never destroyed: a dialog's file-information thread may still ask it
  // while the dialog goes.
  static auto* provider = new NamesOnlyIconProvider;
  dialog.setIconProvider(provider);
}
