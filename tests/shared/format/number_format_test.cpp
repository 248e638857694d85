/*
 * Tables pair each input with the exact text a formatter must produce, and expectAllExamples runs
 * every table through its function, naming the failing call and its arguments. The tables run
 * twice: once in the default locale and once under a locale whose decimal separator is a comma.
 * Both runs must give identical texts, so no formatter may follow the process locale. The only
 * shared state is the locale held by ScopedDecimalComma for the length of the third test.
 */
#include "shared/format/number_format.h"

#include <gtest/gtest.h>

#include "support/decimal_comma_locale.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// These feed the non-finite rows, which must yield a fixed word rather than digits: formatNumber
// writes "Nan", while formatAmount and formatAmount2 write "NAN".
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct NumberCase { double value; int decimals; const char* expected; };
struct AmountCase { double value; bool listForm; int decimals; const char* expected; };
struct TextCase { const char* text; const char* expected; };

// Rows are (value, decimals, text). Half rounds away from zero (2.5 gives "3", -1.25 gives
// "-1.3"). At three decimals, 0.9998 gives "0.999" but 0.9999 gives "1". A decimals count of 5, 7
// or -2 gives "0", while -1 gives two decimals. Very large values switch to exponent form, as 1e20
// gives "1E20".
const std::vector<NumberCase> numberCases = {
  {2.5, 0, "3"}, {2.4, 0, "2"}, {0.5, 0, "1"},
  {1234.5, 2, "1234.50"}, {0.994, 2, "0.99"}, {0.996, 2, "1.00"}, {0.05, 2, "0.05"},
  {-1.25, 1, "-1.3"}, {9.96, 1, "10.0"}, {3.04, 1, "3.0"},
  {3.14159, 3, "3.141"}, {7, 3, "7"}, {2.05, 3, "2.050"}, {0.9998, 3, "0.999"}, {0.9999, 3, "1"},
  {12.34567, 4, "12.3456"}, {0.5, 6, "0.500000"},
  {1234.5, 5, "0"}, {1234.5, 7, "0"}, {1234.5, -2, "0"},
  {1234.567, -1, "1234.57"},
  {0.0000005, 2, "0"}, {-0.0000005, 0, "0"},
  {1e20, 0, "1E20"}, {123456789012345678.0, 0, "1.23456789012346E17"},
  {999999999999999.0, 0, "999999999999999"},
  // Values that are no number to show get a defined text, never a crash.
  {nan, 2, "Nan"}, {inf, 0, "Nan"}, {-inf, -1, "Nan"},
};

// Rows are (value, listForm, decimals, text). In list form with -1 decimals, a whole result drops
// its decimals, so 999.996 gives "1,000". The magnitude 2e14 gives "NAN" while 1e14 is still
// written out in full. Without list form, 0 decimals still shows two, so 1234.5 gives "1,235.00".
const std::vector<AmountCase> amountCases = {
  {1500, true, -1, "1,500"}, {1234567.891, true, -1, "1,234,567.89"},
  {0.5, true, -1, "0.50"}, {12.05, true, -1, "12.05"}, {999.996, true, -1, "1,000"},
  {-2500.5, true, -1, "-2,500.50"}, {0.00005, true, -1, "0"}, {2e14, true, -1, "NAN"},
  {-2e14, true, -1, "NAN"}, {1e14, true, -1, "100,000,000,000,000"},
  {static_cast<float>(123.45), true, -1, "123.45"},
  {1234.5, false, 0, "1,235.00"}, {1234.567, false, -1, "1,234.57"},
  {nan, true, -1, "NAN"}, {inf, true, -1, "NAN"}, {-inf, false, 0, "NAN"},
};

struct Amount2Case { double value; const char* expected; };
const std::vector<Amount2Case> amount2Cases = {
  {1.004, "1"}, {1.006, "1.01"}, {-1.5, "-1.50"}, {0.99999, "1"}, {2.05, "2.05"},
};

// insertThousands only groups the digits of a plain text in threes from the right; the empty text
// stays empty.
const std::vector<TextCase> thousandsCases = {
  {"", ""}, {"123", "123"}, {"1234", "1,234"}, {"123456", "123,456"}, {"1234567", "1,234,567"},
};

// formatSigned drops commas wherever they stand ("1,2,3,4" reads as 1234) and accepts a leading
// space. It writes grouped text with two decimals, and "-0.001" keeps its sign as "-0.00".
const std::vector<TextCase> signedCases = {
  {"-1234.5", "-1,234.50"}, {"1,234", "1,234.00"}, {"1234567", "1,234,567.00"},
  {"-0.001", "-0.00"}, {" -1234", "-1,234.00"}, {"1,2,3,4", "1,234.00"},
  // Texts that are not numbers give a defined text instead of an error.
  {"abc", "Nan"}, {"-", "Nan"}, {"--5", "Nan"}, {"", "Nan"}, {"1.2.3", "Nan"},
  {"inf", "Nan"}, {"-nan", "Nan"}, {"0x10", "Nan"}, {"1e400", "Nan"},
};

// reformatNumber writes two decimals without grouping. A comma is always dropped, never read as a
// decimal point, so "12,5" becomes "125.00". An exponent is accepted ("1e3"), but a dangling "e"
// or an inner space is refused.
const std::vector<TextCase> reformatCases = {
  {"1,234.5", "1234.50"}, {" 12.5 ", "12.50"}, {".5", "0.50"}, {"5.", "5.00"},
  {"+3", "3.00"}, {"1e3", "1000.00"}, {"-2.345", "-2.35"},
  {"12,5", "125.00"}, {"1,5e", "Nan"}, {"nan", "Nan"}, {"infinity", "Nan"}, {"1 2", "Nan"},
};

void expectAllExamples() {
  for (const auto& c : numberCases)
    EXPECT_EQ(formatNumber(c.value, c.decimals), c.expected)
      << "formatNumber(" << c.value << ", " << c.decimals << ")";
  for (const auto& c : amountCases)
    EXPECT_EQ(formatAmount(c.value, c.listForm, c.decimals), c.expected)
      << "formatAmount(" << c.value << ", " << c.listForm << ", " << c.decimals << ")";
  for (const auto& c : amount2Cases)
    EXPECT_EQ(formatAmount2(c.value), c.expected) << "formatAmount2(" << c.value << ")";
  for (const auto& c : thousandsCases)
    EXPECT_EQ(insertThousands(c.text), c.expected) << "insertThousands(" << c.text << ")";
  for (const auto& c : signedCases)
    EXPECT_EQ(formatSigned(c.text), c.expected) << "formatSigned(\"" << c.text << "\")";
  for (const auto& c : reformatCases)
    EXPECT_EQ(reformatNumber(c.text), c.expected) << "reformatNumber(\"" << c.text << "\")";
}

TEST(NumberFormat, ExamplesGiveTheirTexts) { expectAllExamples(); }

TEST(NumberFormat, NonFiniteValuesGiveDefinedTexts) {
  EXPECT_EQ(formatAmount2(nan), "NAN");
  EXPECT_EQ(formatAmount2(-inf), "NAN");
}

// The comma guard must outlive expectAllExamples. When active() is false, no such locale could be
// set, so the test is skipped rather than repeating the default-locale run.
TEST(NumberFormat, ExamplesDoNotChangeUnderADecimalCommaLocale) {
  const ScopedDecimalComma comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  expectAllExamples();
}

}  // namespace
