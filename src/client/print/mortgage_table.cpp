/*
 * Builds the mortgage table row by row, from fromPercent in steps of 0.125 points. Each row holds
 * the rate's text and the instalments for 5 to 30 years, computed by monthlyInstalment.
 * mortgageRowCount walks the same loop with a cap.
 */
#include "client/print/mortgage_table.h"

#include <charconv>
#include <cmath>

#include "shared/format/number_format.h"

namespace {

constexpr double rateStep = 0.00125;
// Keeps the last rate although the running sum drifts by rounding.
constexpr double rangeTolerance = 0.00001;

// Three decimals with "." whatever the locale ("4.125").
std::string rateText(double rate) {
  char text[64];
  // For example, 0.04125 becomes "4.125".
  const auto [end, error] = std::to_chars(text, text + sizeof text, rate * 100, std::chars_format::fixed, 3);
  return error == std::errc() ? std::string(text, end) : std::string("0.000");
}

}  // namespace

double monthlyInstalment(double loan, double annualRate, int months) {
  const double monthly = annualRate * (1.0 / 12);
  // Annuity formula: L·i / (1 − (1+i)^−n). For example, 100000 at 0.06 over 360 months gives i =
  // 0.005 and about 599.55.
  return loan * annualRate * (1.0 / 12) / (1 - 1 / std::pow(1 + monthly, months));
}

int mortgageRowCount(double fromPercent, double toPercent) {
  int rows = 0;
  const double last = toPercent * 0.01 + rangeTolerance;
  // Counting stops at 1001, one past the limit. For example, 4 to 5 per cent gives 9 rows.
  for (double r = fromPercent * 0.01; r <= last && rows <= largestMortgageTable; r += rateStep) ++rows;
  return rows;
}

std::vector<MortgageRow> mortgageTable(double loan, double fromPercent, double toPercent) {
  std::vector<MortgageRow> rows;
  const double last = toPercent * 0.01 + rangeTolerance;
  for (double r = fromPercent * 0.01; r <= last; r += rateStep) {
    MortgageRow row;
    row.rate = rateText(r);
    for (int i = 1; i <= mortgageTermCount; ++i)
      row.instalments[static_cast<std::size_t>(i - 1)] =
          formatNumber(monthlyInstalment(loan, r, 12 * mortgageTermStepYears * i), -1);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::int64_t loanFromTotal(std::int32_t total, std::int32_t ratioPercent) {
  // The 64-bit product keeps 2,000,000,000 × 80 from overflowing. For example, 999 at 50 gives
  // 499.
  return static_cast<std::int64_t>(total) * ratioPercent / 100;
}

std::optional<std::int64_t> totalFromLoan(std::int32_t loan, std::int32_t ratioPercent) {
  if (ratioPercent == 0) return std::nullopt;
  // For example, a loan of 400000 at 80 gives 500000.
  return static_cast<std::int64_t>(loan) * 100 / ratioPercent;
}
