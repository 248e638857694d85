#pragma once
// Reading written files back the way another program would: PDF text with
// pdftotext, a PDF page as PNG with pdftoppm, workbook parts with unzip.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <string>

#include "shared/format/concat.h"

inline std::string shellQuoted(const QString& text) {
  QString quoted = text;
  quoted.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
  return concat({"'", quoted.toStdString(), "'"});
}

// Standard output of a command ("" when it cannot run).
inline std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

// The text of one page (counted from 1) or, with 0, of the whole file.
inline QString pdfText(const QString& pdf, int page = 0) {
  std::string command = "pdftotext -layout -enc UTF-8";
  if (page > 0) command += " -f " + std::to_string(page) + " -l " + std::to_string(page);
  return QString::fromStdString(commandOutput(command + " " + shellQuoted(pdf) + " - 2>/dev/null"));
}

inline int pdfPageCount(const QString& pdf) {
  const std::string info = commandOutput("pdfinfo " + shellQuoted(pdf) + " 2>/dev/null");
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

// Renders a page to `png` (a path ending in ".png") at 60 dots per inch.
inline bool pdfPageToPng(const QString& pdf, int page, const QString& png) {
  QString stem = png;
  stem.chop(4);
  const std::string command = "pdftoppm -png -singlefile -r 60 -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " " + shellQuoted(pdf) + " " + shellQuoted(stem);
  return std::system(command.c_str()) == 0 && QFile::exists(png);
}

// One member of a zip file, e.g. "xl/worksheets/sheet1.xml".
inline QString zipMember(const QString& zip, const QString& member) {
  return QString::fromStdString(
      commandOutput("unzip -p " + shellQuoted(zip) + " " + shellQuoted(member) + " 2>/dev/null"));
}

inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
