/*
 * Maps a file name's suffix, in any case, to a format; ".html", any other suffix, or none gives
 * nothing.
 */
#include "client/print/export_format.h"

#include <QFileInfo>

std::optional<ExportFormat> exportFormatFor(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"xls" || suffix == u"xlsx") return ExportFormat::Workbook;
  if (suffix == u"csv") return ExportFormat::Csv;
  if (suffix == u"htm") return ExportFormat::Html;
  if (suffix == u"doc") return ExportFormat::Rtf;
  return std::nullopt;
}
