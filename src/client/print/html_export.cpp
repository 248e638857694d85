#include "client/print/export_format.h"

QByteArray htmlBytes(const ExportTable& table, const QString& pageTitle) {
  QString page = QStringLiteral(
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n</head>\n"
      "<body>\n<table border=\"1\" cellspacing=\"0\">\n").arg(pageTitle.toHtmlEscaped());
  for (const QStringList& row : table.rows) {
    page += QStringLiteral("<tr>");
    for (int c = 0; c < row.size(); ++c) {
      page += table.isNumberColumn(c) ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
      page += row[c].toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
      page += QStringLiteral("</td>");
    }
    page += QStringLiteral("</tr>\n");
  }
  page += QStringLiteral("</table>\n</body>\n</html>\n");
  return page.toUtf8();
}
