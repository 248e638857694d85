#pragma once
// The mortgage calculator's table: one row per annual interest rate from
// `from` to `to` per cent in steps of 0.125 points, one column per loan term
// of 5 to 30 years, each cell the equal monthly instalment that repays the
// loan.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int mortgageTermCount = 6;
inline constexpr int mortgageTermStepYears = 5;
// More rows than this (a range of 125 percentage points) is no table anyone asked for.
inline constexpr int largestMortgageTable = 1000;
// A lowest rate at or below this is refused.
inline constexpr double smallestMortgageRate = 0.00001;

struct MortgageRow {
  std::string rate;                                       // "4.125"
  std::array<std::string, mortgageTermCount> instalments; // "4241.86"
};

// The rows the table would have for the range; stops counting above the limit.
int mortgageRowCount(double fromPercent, double toPercent);

// The table; the caller has checked the rate and the row count.
std::vector<MortgageRow> mortgageTable(double loan, double fromPercent, double toPercent);

// The monthly instalment of `loan` over `months` at the annual rate (a fraction).
double monthlyInstalment(double loan, double annualRate, int months);

// Enter in the total or a rate box: the loan from the total and the ratio
// (per cent), truncated toward zero.
std::int64_t loanFromTotal(std::int32_t total, std::int32_t ratioPercent);
// Enter in the amount box: the total from the loan and the ratio;
// nothing for a ratio of 0.
std::optional<std::int64_t> totalFromLoan(std::int32_t loan, std::int32_t ratioPercent);
