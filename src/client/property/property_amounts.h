#pragma once
// The amounts the property editor shows: the stored numbers as box texts and
// the per-foot averages worked out from the boxes.
#include <optional>
#include <string>
#include <string_view>

// An area, rent, terrace or roof as its box shows it ("1,200", "12.5").
std::string shownAmount(double value);
// The price box: like shownAmount, but a price above 100000 shows as
// "100000", the most the editor lets the user save.
std::string shownPrice(double price);

// Units of the two amounts: prices are in ten thousands, rents in thousands.
inline constexpr double priceUnit = 10000.0;
inline constexpr double rentUnit = 1000.0;

// The average per foot of amountText × unit over the area in areaText, as a
// whole number with separators ("3,500"); "0" when the area is 0 or less.
// Nothing when either text is no number.
std::optional<std::string> averageText(std::string_view amountText, double unit, std::string_view areaText);
