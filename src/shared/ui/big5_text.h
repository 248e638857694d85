#pragma once
// Texts cross between the windows (QString) and records, files and the wire
// (Big5 bytes) here, and only here.
#include <QString>

#include <optional>
#include <string>

class QLineEdit;

QString fromBig5(const std::string& big5Text);
// Nothing when the text holds a character that Big5 has no form for, or a
// NUL (which ends a text in a record and on the wire).
std::optional<std::string> toBig5(const QString& text);

// A line break pasted into a one-line box (CR LF, LF or CR) becomes one
// blank, so the box holds the one line it shows; the cursor keeps its place
// in the text.
void joinLines(QString& text, int& cursor);

// Makes an edit refuse characters without a Big5 form as they are typed or
// pasted (nothing is cut: the edit keeps what it had), joins pasted lines
// (joinLines); with upperCase it also
// folds the ASCII letters a-z to A-Z, never touching other characters.
void acceptBig5Only(QLineEdit& edit, bool upperCase = false);
