#include <xlsxwriter.h>

#include <algorithm>
#include <optional>

#include "client/print/export_format.h"
#include "platform/classic_numbers.h"
#include "shared/format/number_format.h"

namespace {

constexpr double pixelsPerCharacter = 7;
// Room beside the widest "#,##0.00" text of a number column, in characters,
// so a sheet's font a little wider than its default still shows the value.
constexpr double numberColumnSlack = 2;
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

// A column as wide as the grid showed it and, for numbers, as wide as its
// widest value shown with "#,##0.00" (a narrower one shows "###").
double columnCharacters(const ExportTable& table, int column) {
  double characters = table.columnWidths[static_cast<std::size_t>(column)] / pixelsPerCharacter;
  for (const QStringList& row : table.rows) {
    if (const std::optional<double> number = cellNumber(table, column, row[column])) {
      const std::size_t shown = formatAmount(*number, false, 2).size();
      characters = std::max(characters, static_cast<double>(shown) + numberColumnSlack);
    }
  }
  return characters;
}

}  // namespace

bool writeWorkbook(const std::string& path, const ExportTable& table) {
  // The library prints its numbers (cells, widths, margins) with printf.
  const ClassicNumbers classicNumbers;
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (!workbook) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* amount = workbook_add_format(workbook);
  format_set_num_format(amount, "#,##0.00");
  for (int c = 0; c < table.columnCount(); ++c) {
    if (table.columnWidths[static_cast<std::size_t>(c)] > 0)
      worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                           columnCharacters(table, c), nullptr);
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const QStringList& row = table.rows[r];
    for (int c = 0; c < row.size(); ++c) {
      const QString& text = row[c];
      if (text.isEmpty()) continue;
      const auto sheetRow = static_cast<lxw_row_t>(r);
      const auto sheetColumn = static_cast<lxw_col_t>(c);
      const std::optional<double> number = cellNumber(table, c, text);
      if (number)
        worksheet_write_number(sheet, sheetRow, sheetColumn, *number, amount);
      else
        worksheet_write_string(sheet, sheetRow, sheetColumn, cellText(text).constData(), nullptr);
    }
  }
  return workbook_close(workbook) == LXW_NO_ERROR;
}
