#pragma once
// Without a screen nobody reads the window, so its log goes to a stream an
// operator or a service manager's journal reads as well.
#include <cstdio>

#include <QByteArray>

class QString;
class TServerForm;

// From now on every line the window adds to its log is also written to
// `out` as one line of UTF-8 and flushed at once.
void echoLogLines(TServerForm& form, std::FILE* out = stdout);

// The log line as one terminal line: control characters (a line break in an
// error's text, an escape sequence) become spaces; UTF-8 whatever the locale.
QByteArray terminalLine(const QString& line);
