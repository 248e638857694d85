#include "client/print/export_format.h"
#include "shared/format/number_text.h"

namespace {

// A spreadsheet runs a field beginning with "=", "+", "-" or "@" as a
// formula (one typed into a remark could fetch or link anything). Such a
// text gets a leading apostrophe, which spreadsheets read as "this is text";
// a number as the lists show it ("-5", "-1,234.50") stays as it is.
QString formulaSafeText(const QString& text) {
  if (text.isEmpty() || parseShownNumber(text.toStdString())) return text;
  const QChar first = text.front();
  const bool formulaLike = first == u'=' || first == u'+' || first == u'-' || first == u'@';
  return formulaLike ? u'\'' + text : text;
}

QString csvField(const QString& shown) {
  const QString text = formulaSafeText(shown);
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
