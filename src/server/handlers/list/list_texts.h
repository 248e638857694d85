#pragma once
// Texts of the values in list rows.
#include <cstdint>
#include <string>

#include "shared/format/number_format.h"

// Amounts and areas as the grids show them.
inline std::string listAmount(double value) { return formatAmount(value, true, -1); }

// The decimal text of an oid or a year.
inline std::string decimalText(int64_t value) { return std::to_string(value); }
