#pragma once
// Unit prices in list rows: a price times a factor (10000 for a sale price in
// units of 10,000; 1000 for a rent in units of 1,000) divided by an area in
// square feet, rounded to a whole number and shown like any amount.
#include <string>

inline constexpr double salePriceFactor = 10000;
inline constexpr double rentFactor = 1000;

// The rounded quotient in the list form of amounts. A quotient that is no
// number (a NaN price, an area of 0) or beyond what amounts show gives the
// amounts' own text for that ("NAN"); one row's values never fail a list.
std::string unitPriceText(double price, double factor, double area);

// "Property" rows: "太大" above a price of 100000; with the net area, "0" when
// the area is below 1.
std::string propertyUnitPrice(float price, bool grossArea, int area, int realArea);
// "History" and "Rent" rows: "NA" when the property's area is below 1.
std::string dealUnitPrice(float price, double factor, int area);
