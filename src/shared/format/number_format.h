#pragma once
// Display texts for amounts, areas and unit prices, shared by the server's
// list rows and the client's windows. Texts are byte strings; the decimal
// point is always "." and the thousands separator always ",", whatever the
// process locale.
#include <cstdint>
#include <string>
#include <string_view>

// Decimal count used when -1 is asked for; -1 here stands for 2 decimals.
extern std::int32_t defaultDecimals;

// The text shown for a value that is no number to show (NaN, infinity) or a
// text that does not read as a number.
inline constexpr std::string_view notANumberText = "Nan";

// value with exactly `decimals` decimals (0, 1, 2 rounded; 3, 4, 6 cut; -1 =
// the default count), no thousands separators. "0" near zero; any other count
// gives "0".
std::string formatNumber(double value, std::int32_t decimals);

// value rounded to two decimals, which are left out when they round to zero.
std::string formatAmount2(double value);

// The display text of an amount with thousands separators. In list form the
// decimals are left out when they round to zero; otherwise two decimals are
// shown, `decimals` deciding the first rounding. "NAN" beyond +-10^14.
std::string formatAmount(double value, bool listForm, std::int32_t decimals);

// A number text (optionally "-" and ",") again at the default count of
// decimals, with thousands separators.
std::string formatSigned(std::string_view text);

// A number text (with or without ",") at the default count of decimals,
// without separators.
std::string reformatNumber(std::string_view text);

// A run of digits with "," before every group of three counted from the right.
std::string insertThousands(std::string_view digits);
