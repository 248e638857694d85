#include "client/print/export_format.h"

namespace {

// A cell's text escaped, its line breaks shown as line breaks; tabs and runs
// of blanks keep their room through the cells' pre-wrap style.
QString cellHtml(const QString& text) {
  QString html = text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  html.replace(u'\r', QStringLiteral("<br>"));
  html.replace(u'\n', QStringLiteral("<br>"));
  return html;
}

// Spreadsheets read a cell's text as a value: "1e5" as a number, "=1+2" as a
// formula they run. A cell that holds no number is marked as text, with the
// marks that spreadsheets read, so it opens as the text it is.
QString cellStart(const ExportTable& table, int column, const QString& text) {
  QString start = QStringLiteral("<td");
  if (table.isNumberColumn(column)) start += QStringLiteral(" align=\"right\"");
  if (!text.isEmpty() && !cellNumber(table, column, text))
    start += QStringLiteral(" class=\"text\" sdnum=\"1028;0;@\"");
  return start + u'>';
}

}  // namespace

QByteArray htmlBytes(const ExportTable& table, const QString& pageTitle) {
  QString page = QStringLiteral(
      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
      "<style>\ntd { white-space: pre-wrap; vertical-align: top; }\n"
      ".text { mso-number-format: \"\\@\"; }\n</style>\n</head>\n"
      "<body>\n<table border=\"1\" cellspacing=\"0\">\n").arg(pageTitle.toHtmlEscaped());
  for (const QStringList& row : table.rows) {
    page += QStringLiteral("<tr>");
    for (int c = 0; c < row.size(); ++c)
      page += cellStart(table, c, row[c]) + cellHtml(row[c]) + QStringLiteral("</td>");
    page += QStringLiteral("</tr>\n");
  }
  page += QStringLiteral("</table>\n</body>\n</html>\n");
  return page.toUtf8();
}
