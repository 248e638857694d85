// The mortgage table: rows per rate step, instalments per term.
#include "client/print/mortgage_table.h"

#include <gtest/gtest.h>

#include "support/decimal_comma_locale.h"

namespace {

// Rates run from 4 to 8 per cent in steps of an eighth, so there are (8 − 4) / 0.125 + 1 = 33
// rows. Each row holds six instalments, each smaller than the one before it.
TEST(MortgageTable, SevenHundredThousandFromFourToEightPerCent) {
  const std::vector<MortgageRow> rows = mortgageTable(700000, 4, 8);
  ASSERT_EQ(rows.size(), 33u);
  EXPECT_EQ(rows.front().rate, "4.000");
  EXPECT_EQ(rows[1].rate, "4.125");
  EXPECT_EQ(rows.back().rate, "8.000");
  const std::array<std::string, 6> four{"12891.57", "7087.16", "5177.82", "4241.86", "3694.86", "3341.91"};
  EXPECT_EQ(rows.front().instalments, four);
  EXPECT_EQ(rows.back().instalments[5], "5136.35");
}

// However the 0.125 steps are summed, the end rate 1.5 must still be the fifth of (1.5 − 1) /
// 0.125 + 1 = 5 rows. A start above the end gives no rows, and the count for a huge end is
// reported uncapped, above largestMortgageTable.
TEST(MortgageTable, TheLastRateIsKeptDespiteDrift) {
  const std::vector<MortgageRow> rows = mortgageTable(100, 1, 1.5);
  std::vector<std::string> rates;
  for (const MortgageRow& row : rows) rates.push_back(row.rate);
  EXPECT_EQ(rates, (std::vector<std::string>{"1.000", "1.125", "1.250", "1.375", "1.500"}));
  EXPECT_TRUE(mortgageTable(100, 5, 4).empty());
  EXPECT_EQ(mortgageRowCount(1, 1.5), 5);
  EXPECT_EQ(mortgageRowCount(5, 4), 0);
  EXPECT_GT(mortgageRowCount(1, 1e12), largestMortgageTable);
}

// The test is skipped where no decimal-comma locale is installed. Otherwise rates and amounts must
// still be written with a point, for example 4.125 and never 4,125.
TEST(MortgageTable, RatesAndInstalmentsKeepTheirPointUnderADecimalCommaLocale) {
  const ScopedDecimalComma comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::vector<MortgageRow> rows = mortgageTable(700000, 4, 4.125);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].rate, "4.000");
  EXPECT_EQ(rows[1].rate, "4.125");
  EXPECT_EQ(rows[0].instalments[0], "12891.57");
}

// The loan is the given percentage of the total, truncated: 70% of 7 is 4.9, giving 4. The
// reverse, 5 / 0.7 ≈ 7.14, gives 7, and for −5 it gives −7, so truncation goes toward zero. 2e9 ×
// 2e9 / 100 = 4e16 needs 64-bit arithmetic, and a zero percentage yields no total.
TEST(MortgageTable, AmountAndTotalFollowEachOtherTruncated) {
  EXPECT_EQ(loanFromTotal(1000000, 70), 700000);
  EXPECT_EQ(loanFromTotal(7, 70), 4);
  EXPECT_EQ(totalFromLoan(5, 70), 7);
  EXPECT_EQ(loanFromTotal(2000000000, 2000000000), 40000000000000000);  // no overflow
  EXPECT_EQ(totalFromLoan(-5, 70), -7);
  EXPECT_FALSE(totalFromLoan(5, 0));
}

}  // namespace
