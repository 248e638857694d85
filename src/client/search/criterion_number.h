#pragma once
// Numbers typed into the criteria panel and the deal lists' filters, and how
// they are written into a condition text.
#include <optional>
#include <string>
#include <string_view>

// The value of a typed number, read as every typed number of the client is
// (thousands separators dropped: "1,000" is 1000). Nothing for any other text,
// and nothing for a number beyond the whole numbers the server's conditions
// read (about 9.2e18): no price, rent, area or price per foot the system keeps
// comes near, so such a number is a slip, and the server would refuse the
// condition and the search would silently find nothing.
std::optional<double> criterionNumber(std::string_view text);

// The shortest text that reads back as the same value, with "." as the
// decimal point whatever the locale ("1000", "1.5", "-2", "1e+18").
std::string conditionNumberText(double value);
