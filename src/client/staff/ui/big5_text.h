#pragma once
// Texts cross from the windows (QString) to records and the wire (Big5) here.
#include <QString>

#include <optional>
#include <string>

QString fromBig5(const std::string& big5);
// Nothing when the text holds a character without a Big5 form.
std::optional<std::string> toBig5(const QString& text);
