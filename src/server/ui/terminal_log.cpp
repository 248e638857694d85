/*
 * Mirrors the window's log to a C stream: each shown line becomes one UTF-8 line with its control
 * bytes blanked, then written and flushed.
 */
#include "server/ui/terminal_log.h"

#include <QByteArray>
#include <QString>

#include "server/ui/server_form.h"

QByteArray terminalLine(const QString& line) {
  QByteArray text = line.toUtf8();
  for (char& byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so only ASCII control characters
    // change; a tab or a line break becomes a space.
    if (code < 0x20 || code == 0x7F) byte = ' ';
  }
  return text + '\n';
}

void echoLogLines(TServerForm& form, std::FILE* out) {
  QObject::connect(&form, &TServerForm::logLineShown, &form, [out](const QString& line) {
    const QByteArray text = terminalLine(line);
    std::fwrite(text.data(), 1, static_cast<std::size_t>(text.size()), out);
    std::fflush(out);
  });
}
