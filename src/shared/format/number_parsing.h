#pragma once
// Numbers typed by users back from the texts of edit boxes, which the windows
// fill with thousands separators: every "," is dropped wherever it stands
// ("1,2,3" is 123), and an empty text is 0. Locale-free: "." is the only
// decimal point, and "inf", "nan", hex forms and tabs are never numbers.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

// The text is not a number of the kind asked for.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Optional leading blanks, an optional sign, then decimal digits to the end,
// within 32 bits; anything else (trailing blanks, a point, letters, nothing
// left) raises ConversionError.
int32_t stripCommasToInt(std::string_view text);

// Optional blanks around, an optional sign, digits with an optional "." and
// fraction, an optional exponent; anything else raises ConversionError.
double stripCommasToFloat(std::string_view text);

// The same two readings for callers that treat a refused text as no number:
// nothing where the readers above raise ConversionError.
std::optional<int32_t> wholeFromText(std::string_view text);
std::optional<double> decimalFromText(std::string_view text);

// Two measurements within the tolerance of the default decimal count: one
// ten-millionth below b to one millionth above it (1/10,000 either way when
// more than two decimals are the default).
bool nearlyEqual(double a, double b);
