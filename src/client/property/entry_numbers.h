#pragma once
// Numbers typed into the property editor's boxes, which the editor fills with
// thousands separators. Every "," is dropped wherever it stands ("1,2,3" is
// 123); an empty text is 0. The readings never depend on the locale.
#include <cstdint>
#include <optional>
#include <string_view>

// A whole number: optional leading blanks, an optional sign, then digits to
// the end, within 32 bits. Nothing for decimals, letters, trailing blanks or
// a text of commas only.
std::optional<int32_t> wholeFromText(std::string_view text);

// A decimal number: optional blanks around, an optional sign, digits with an
// optional "." and exponent. Nothing for any other text ("inf", "nan", hex).
std::optional<double> decimalFromText(std::string_view text);

// A decimal number as the record's 4-byte amounts hold it (price, rent,
// terrace, roof). Nothing for no number or one beyond a float's range.
std::optional<float> floatFromText(std::string_view text);
