#pragma once
// Numbers typed into the boxes of the print windows, read the same way
// whatever the locale.
#include <QString>

#include <optional>

// A whole number in the range of a 32-bit integer (blanks around allowed).
std::optional<int> wholeNumber(const QString& text);

// A decimal number ("4", "4.125", "-1e2"); never "inf", "nan" or hex.
std::optional<double> decimalNumber(const QString& text);

// An amount that may carry thousands separators ("1,000,000"); 0 when the
// text is no number.
double amountValue(const QString& text);
