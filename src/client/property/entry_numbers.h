#pragma once
// Numbers typed into the property editor's boxes, which the editor fills with
// thousands separators. The boxes follow the client's one set of reading
// rules (wholeFromText and decimalFromText, shared); a text those rules
// refuse is simply no number here.
#include <optional>
#include <string_view>

#include "shared/format/number_parsing.h"

// A decimal number as the record's 4-byte amounts hold it (price, rent,
// terrace, roof). Nothing for no number or one beyond a float's range.
std::optional<float> floatFromText(std::string_view text);
