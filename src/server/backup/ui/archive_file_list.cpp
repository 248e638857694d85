/*
 * Sets a file dialog to detail view and puts a proxy over its model. The proxy rewrites only the
 * display text of the modified-date column, as yyyy/MM/dd HH:mm; every other role and column
 * passes through unchanged.
 */
#include "server/backup/ui/archive_file_list.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>

namespace {

constexpr int modifiedColumn = 3;  // QFileSystemModel's "Date Modified"

class AgencyTimes : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || index.column() != modifiedColumn)
      return QIdentityProxyModel::data(index, role);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // A source model that is not a QFileSystemModel keeps its own date text.
    if (files == nullptr) return QIdentityProxyModel::data(index, role);
    return files->lastModified(mapToSource(index)).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
  }
};

}  // namespace

void listArchivesWholeWithAgencyTimes(QFileDialog& dialog) {
  dialog.setViewMode(QFileDialog::Detail);
  // The dialog is the proxy's parent, so the proxy is deleted with the dialog.
  dialog.setProxyModel(new AgencyTimes(&dialog));
  // The tree view is looked up by its object name; if it is not found, the columns keep their
  // default sizes.
  if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(false);
  }
}
