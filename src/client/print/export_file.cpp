/*
 * Writes an export in the chosen format into a temporary file created beside the target, then
 * hands it to replaceFile to take the target's place. On any failure the temporary file is removed
 * and the call returns false. writeFormat picks the writer: the workbook writer gets the encoded
 * path itself, while the other formats build their bytes in memory and go through writeBytes.
 */
#include "client/print/export_file.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include "platform/files.h"
#include "shared/format/concat.h"

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write counts as a failure, so a partial file is never renamed over the target.
  if (file.write(bytes) != bytes.size()) return false;
  // The flush makes a late write error show here, before the rename.
  return file.flush();
}

bool writeFormat(const QString& path, ExportFormat format, const ExportTable& table,
                 const QString& pageTitle) {
  switch (format) {
    case ExportFormat::Workbook: return writeWorkbook(QFile::encodeName(path).toStdString(), table);
    case ExportFormat::Csv: return writeBytes(path, csvBytes(table));
    case ExportFormat::Html: return writeBytes(path, htmlBytes(table, pageTitle));
    case ExportFormat::Rtf: return writeBytes(path, rtfBytes(table));
  }
  // Reached only for a value outside the enum.
  return false;
}

// A new file gets the usual permissions rather than the temporary file's
// private ones; a replaced file's are kept by replaceFile.
void giveNewFilePermissions(const std::string& temp) {
  namespace fs = std::filesystem;
  // A failed change is ignored, and the export goes ahead with the temporary file's permissions.
  std::error_code ignored;
  fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read, ignored);
}

}  // namespace

bool writeExportFile(const QString& fileName, ExportFormat format, const ExportTable& table,
                     const QString& pageTitle) {
  const QFileInfo target(fileName);
  const std::string folder = QFile::encodeName(target.absolutePath()).toStdString();
  const std::optional<std::string> temp =
      createTempFile(folder, concat({".", QFile::encodeName(target.fileName()).toStdString(), "."}));
  if (!temp) return false;
  const QString tempName = QFile::decodeName(QByteArray::fromStdString(*temp));
  const std::string targetPath = QFile::encodeName(target.absoluteFilePath()).toStdString();
  // This is checked before writing, since the target does not exist yet for a new file.
  if (!target.exists()) giveNewFilePermissions(*temp);
  if (writeFormat(tempName, format, table, pageTitle) && replaceFile(*temp, targetPath)) return true;
  // Also reached when the write succeeded but replaceFile failed.
  QFile::remove(tempName);
  return false;
}
