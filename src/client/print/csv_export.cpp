#include "client/print/export_format.h"

namespace {

QString csvField(const QString& text) {
  const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
                      text.contains(u'\r');
  if (!quoted) return text;
  QString doubled = text;
  doubled.replace(u'"', QStringLiteral("\"\""));
  return u'"' + doubled + u'"';
}

}  // namespace

QByteArray csvBytes(const ExportTable& table) {
  QByteArray bytes("\xEF\xBB\xBF");
  for (const QStringList& row : table.rows) {
    QStringList fields;
    for (const QString& text : row) fields.append(csvField(text));
    bytes += fields.join(u',').toUtf8();
    bytes += "\r\n";
  }
  return bytes;
}
