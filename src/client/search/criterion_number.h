#pragma once
// Numbers typed into the criteria panel, and how they are written into a
// condition text.
#include <optional>
#include <string>
#include <string_view>

// The value of a typed number, read as every typed number of the client is
// (thousands separators dropped: "1,000" is 1000). Nothing for any other text.
std::optional<double> criterionNumber(std::string_view text);

// The shortest text that reads back as the same value, with "." as the
// decimal point whatever the locale ("1000", "1.5", "-2", "1e+20").
std::string conditionNumberText(double value);
