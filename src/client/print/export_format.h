#pragma once
// The kinds of file an export writes, told by the file name's suffix in
// any case: a workbook (".xls", ".xlsx"), comma-separated values (".csv"),
// a web page (".htm") or a word-processor document (".doc", written as RTF).
#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

#include "client/print/export_table.h"

enum class ExportFormat { Workbook, Csv, Html, Rtf };

std::optional<ExportFormat> exportFormatFor(const QString& fileName);

// RFC 4180 in UTF-8 with a byte-order mark, lines ended by CR LF.
QByteArray csvBytes(const ExportTable& table);
// One table, every text escaped, in UTF-8.
QByteArray htmlBytes(const ExportTable& table, const QString& pageTitle);
// One RTF table; texts other than ASCII as Unicode escapes.
QByteArray rtfBytes(const ExportTable& table);
// An xlsx workbook with one sheet at `path`; number columns hold numbers
// (with "#,##0.00") where their text reads as one. False when the library
// could not write the file.
bool writeWorkbook(const std::string& path, const ExportTable& table);
