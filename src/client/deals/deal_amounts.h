#pragma once
// Amounts of a deal as the lists show them after a change: the price per
// foot of gross area, worked out as the server's lists work it out.
#include <optional>
#include <string>
#include <string_view>

// Units: sale prices are in ten thousands, rents in thousands.
inline constexpr double salePriceUnit = 10000.0;
inline constexpr double rentPriceUnit = 1000.0;

// amountText × unit ÷ the gross area in areaText, rounded to a whole number
// and shown with separators ("7,500"); "NA" when the area is below 1 or is no
// number. Nothing when the amount is no number.
std::optional<std::string> dealUnitPrice(std::string_view amountText, double unit, std::string_view areaText);

// An amount as the deal lists show it ("1,200", "12.5").
std::string dealAmountText(double amount);
