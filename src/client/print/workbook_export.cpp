#include <xlsxwriter.h>

#include <optional>

#include "client/print/export_format.h"
#include "shared/format/number_text.h"

namespace {

constexpr double pixelsPerCharacter = 7;
// A sheet cell holds this many characters; the writer leaves a longer text's
// cell empty.
constexpr qsizetype cellCharacterLimit = 32767;

// The text as far as a cell holds it, cut between whole characters.
QByteArray cellText(const QString& text) {
  qsizetype end = 0;
  for (qsizetype characters = 0; end < text.size() && characters < cellCharacterLimit; ++characters)
    end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
  return text.first(end).toUtf8();
}

// A number column's text as a number: thousands separators allowed.
std::optional<double> cellNumber(const QString& text) {
  QString plain = text;
  plain.remove(u',');
  return parseNumberText(plain.toStdString());
}

}  // namespace

bool writeWorkbook(const std::string& path, const ExportTable& table) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (!workbook) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* amount = workbook_add_format(workbook);
  format_set_num_format(amount, "#,##0.00");
  for (int c = 0; c < table.columnCount(); ++c) {
    const int width = table.columnWidths[static_cast<std::size_t>(c)];
    if (width > 0)
      worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                           width / pixelsPerCharacter, nullptr);
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const QStringList& row = table.rows[r];
    for (int c = 0; c < row.size(); ++c) {
      const QString& text = row[c];
      if (text.isEmpty()) continue;
      const auto sheetRow = static_cast<lxw_row_t>(r);
      const auto sheetColumn = static_cast<lxw_col_t>(c);
      const std::optional<double> number = table.isNumberColumn(c) ? cellNumber(text) : std::nullopt;
      if (number)
        worksheet_write_number(sheet, sheetRow, sheetColumn, *number, amount);
      else
        worksheet_write_string(sheet, sheetRow, sheetColumn, cellText(text).constData(), nullptr);
    }
  }
  return workbook_close(workbook) == LXW_NO_ERROR;
}
