#pragma once
// What the property editor hands the mortgage calculator: the price as a
// whole number of dollars and 70 per cent of it as the loan.
#include <optional>
#include <string>
#include <string_view>

struct MortgageFigures {
  std::string total;   // "4505000"
  std::string amount;  // "3153500"; decimals only when the loan has them
  bool operator==(const MortgageFigures&) const = default;
};

// From the price box (ten thousands, decimals allowed: "450.50"). Nothing
// when the text is no number or the price is beyond any real one.
std::optional<MortgageFigures> mortgageFigures(std::string_view priceText);
