#pragma once
// Big5 texts of records and grids to and from the window's QStrings.
#include <QString>

#include <string>
#include <string_view>

#include "platform/big5.h"

inline QString big5ToQString(std::string_view big5) { return QString::fromStdString(big5ToUtf8(big5)); }
// The controls only ever hold texts with a Big5 form; anything else reads empty.
inline std::string qStringToBig5(const QString& text) { return utf8ToBig5(text.toStdString()).value_or(std::string()); }
