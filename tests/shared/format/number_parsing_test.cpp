// The strict readers of typed numbers, in the C locale and under a locale
// whose decimal separator is a comma.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "shared/format/number_format.h"
#include "shared/format/number_parsing.h"

namespace {

// A missing value means the text must be refused: stripCommasToInt then throws ConversionError and
// wholeFromText returns nothing.
struct IntCase {
  const char* text;
  std::optional<int32_t> value;  // nothing: refused
};

// Commas are dropped anywhere ("1,2,3" gives 123), and one leading space and a sign are allowed. A
// trailing space, a tab, a point, hex or a value outside int32 is refused. The empty text reads as
// 0, but blanks alone do not.
const IntCase intCases[] = {
    {"", 0},
    {"1,234", 1234},
    {" -5", -5},
    {"+7", 7},
    {"1,2,3", 123},
    {"2147483647", 2147483647},
    {"-2,147,483,648", INT32_MIN},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"5 ", std::nullopt},
    {"1.5", std::nullopt},
    {"1,5.0", std::nullopt},
    {"12a", std::nullopt},
    {",", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"\t5", std::nullopt},
    {"0x10", std::nullopt},
    {"- 5", std::nullopt},
};

struct FloatCase {
  const char* text;
  std::optional<double> value;
};

// Unlike the integer reader, spaces are allowed on both sides (" 7 ") and exponents are read.
// Tabs, inf, nan, hex floats, a bare "e" and an exponent that overflows ("1e999") are refused.
const FloatCase floatCases[] = {
    {"", 0},
    {"1,234.56", 1234.56},
    {" 7 ", 7},
    {"2E3", 2000},
    {"2e-1", 0.2},
    {"-1,000.5", -1000.5},
    {"1,2,3", 123},
    {"abc", std::nullopt},
    {",", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"0x1p3", std::nullopt},
    {"1\t", std::nullopt},
    {"\t1", std::nullopt},
    {"1e", std::nullopt},
    {"1e999", std::nullopt},
    {"1.5.5", std::nullopt},
};

// Each row is checked against both the throwing reader and the optional-returning reader, so the
// two forms cannot drift apart.
void checkParsers() {
  for (const IntCase& c : intCases) {
    SCOPED_TRACE(std::string("int '") + c.text + "'");
    if (c.value) {
      EXPECT_EQ(stripCommasToInt(c.text), *c.value);
    } else {
      EXPECT_THROW(stripCommasToInt(c.text), ConversionError);
    }
    EXPECT_EQ(wholeFromText(c.text), c.value);
  }
  for (const FloatCase& c : floatCases) {
    SCOPED_TRACE(std::string("float '") + c.text + "'");
    if (c.value) {
      EXPECT_DOUBLE_EQ(stripCommasToFloat(c.text), *c.value);
      ASSERT_TRUE(decimalFromText(c.text));
      EXPECT_DOUBLE_EQ(*decimalFromText(c.text), *c.value);
    } else {
      EXPECT_THROW(stripCommasToFloat(c.text), ConversionError);
      EXPECT_FALSE(decimalFromText(c.text));
    }
  }
}

TEST(NumberParsingTest, AcceptsAndRefusesTheTable) { checkParsers(); }

// A decimal-comma locale changes nothing: the comma stays a thousands separator.
TEST(NumberParsingTest, ReadsTheSameUnderADecimalCommaLocale) {
  // The name is copied because the pointer setlocale returns may be overwritten by the next
  // setlocale call. An ASSERT inside checkParsers only leaves that helper, so the restore below
  // still runs.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  checkParsers();
  EXPECT_DOUBLE_EQ(stripCommasToFloat("1,234.5"), 1234.5);
  std::setlocale(LC_ALL, previous.c_str());
}

// The tolerance is uneven: 2e-7 below 297 already fails, while 9e-7 above still passes and 2e-6
// above fails. These bounds are only checked while defaultDecimals is at most 2.
TEST(NumberParsingTest, NearlyEqualHasItsTwoBounds) {
  ASSERT_LE(defaultDecimals, 2);
  EXPECT_TRUE(nearlyEqual(297.00000005, 297));
  EXPECT_FALSE(nearlyEqual(296.9999998, 297));
  EXPECT_TRUE(nearlyEqual(297.0000009, 297));
  EXPECT_FALSE(nearlyEqual(297.000002, 297));
  EXPECT_TRUE(nearlyEqual(210, 210));
}

}  // namespace
