#pragma once
// Texts cross between the windows (QString) and records, files and the wire
// (Big5 bytes) here, and only here.
#include <QString>

#include <optional>
#include <string>

class QLineEdit;
class QWidget;

QString fromBig5(const std::string& big5Text);
// Nothing when the text holds a character that Big5 has no form for, or a
// NUL (which ends a text in a record and on the wire).
std::optional<std::string> toBig5(const QString& text);

// A line break pasted into a one-line box (CR LF, LF or CR) becomes one
// blank, so the box holds the one line it shows; the cursor keeps its place
// in the text.
void joinLines(QString& text, int& cursor);

// Makes an edit refuse characters without a Big5 form as they are typed or
// pasted (nothing is cut: the edit keeps what it had, and says which
// character it could not keep), joins pasted lines (joinLines); with
// upperCase it also folds the ASCII letters a-z to A-Z, never touching other
// characters.
void acceptBig5Only(QLineEdit& edit, bool upperCase = false);

// The first character (a whole one, also beyond U+FFFF) that has no Big5
// form, a NUL included; empty when every one has.
QString firstCharacterWithoutBig5(const QString& text);
// What a box says when it refuses that character: "「邨」字不能儲存.", or
// for a character that cannot be shown (a NUL) "有不能儲存的字.".
QString characterRefusal(const QString& character);
// Tells the user which character of a refused entry the box cannot keep.
// The box is in the middle of its change when it finds out, so the notice
// comes once that change is over; one entry gives one notice.
void sayCharacterRefused(QWidget& box, const QString& refusedText);
