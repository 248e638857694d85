#include "client/print/number_boxes.h"

#include "shared/format/number_parsing.h"
#include "shared/format/number_text.h"

std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  // toInt reads an optional sign and decimal digits only, whatever the locale.
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<double> decimalNumber(const QString& text) {
  return parseNumberText(text.toStdString());
}

double amountValue(const QString& text) { return decimalFromText(text.toStdString()).value_or(0); }
