#pragma once
// Conversions between floating values and number texts that never depend on
// the process locale: "." is the only decimal point.
#include <optional>
#include <string>
#include <string_view>

// The text of a whole-valued number with up to 15 significant digits: plain
// digits below 10^15, "1.23456789012346E20" style above.
std::string wholeNumberText(double wholeValue);

// A decimal number: optional blanks around, an optional sign, digits with an
// optional "." and an optional exponent. Nothing for any other text, for
// "inf", "nan" and hex forms, and for values beyond the range of a double.
std::optional<double> parseNumberText(std::string_view text);

// The text with every "," dropped wherever it stands: the thousands
// separators the windows show, taken off before a number text is read.
std::string withoutCommas(std::string_view text);

// A number exactly as this program's formatting shows one: an optional "-",
// whole digits either plain or with "," before every group of three, and an
// optional "." with decimals ("1,234.50", "-5", "1234.5", "0.25"). Nothing
// for any other text: "1,2", "1e5", "+852", " 5", "007", ".5", "1.", "NAN".
std::optional<double> parseShownNumber(std::string_view text);
