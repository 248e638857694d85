/*
 * Converts between Big5 bytes and QString by way of UTF-8 std::string.
 */
#include "client/staff/ui/big5_text.h"

#include "platform/big5.h"

QString fromBig5(const std::string& big5) { return QString::fromStdString(big5ToUtf8(big5)); }

std::optional<std::string> toBig5(const QString& text) { return utf8ToBig5(text.toStdString()); }
