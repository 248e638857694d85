// Reading a number back from the text the formatting showed: only the
// formatting's own forms are numbers, every other text stays a text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/format/number_format.h"
#include "shared/format/number_text.h"

namespace {

struct ShownCase {
  const char* text;
  std::optional<double> value;  // nothing: not a shown number
};

const ShownCase shownCases[] = {
    {"12", 12},
    {"0", 0},
    {"-5", -5},
    {"1,234.50", 1234.5},
    {"123,456.78", 123456.78},
    {"-2,500.50", -2500.5},
    {"1,234,567", 1234567},
    {"1234.5", 1234.5},
    {"0.25", 0.25},
    {"-0.00", 0},
    // A parking text "1,2" (spaces 1 and 2) and other texts that only look
    // like numbers once commas are dropped or exponents allowed.
    {"1,2", std::nullopt},
    {"1,23", std::nullopt},
    {"1,2345", std::nullopt},
    {"1234,567", std::nullopt},
    {",123", std::nullopt},
    {"1,", std::nullopt},
    {"1e5", std::nullopt},
    {"1E20", std::nullopt},
    {"+852", std::nullopt},
    {" 5", std::nullopt},
    {"5 ", std::nullopt},
    {"007", std::nullopt},
    {".5", std::nullopt},
    {"1.", std::nullopt},
    {"1.2.3", std::nullopt},
    {"-", std::nullopt},
    {"--5", std::nullopt},
    {"", std::nullopt},
    {"NAN", std::nullopt},
    {"Nan", std::nullopt},
    {"NA", std::nullopt},
    {"=1+2", std::nullopt},
    {"inf", std::nullopt},
    {"0x10", std::nullopt},
    {"１２", std::nullopt},  // full-width digits
};

TEST(ShownNumber, ReadsOnlyTheFormattingsOwnForms) {
  for (const ShownCase& c : shownCases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    const std::optional<double> value = parseShownNumber(c.text);
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (c.value) {
      EXPECT_DOUBLE_EQ(*value, *c.value);
    }
  }
}

TEST(ShownNumber, ReadsBackWhatTheFormattingWrites) {
  for (const double value : {0.0, 7.0, -5.0, 999.996, 1234.5, -2500.5, 123456.78, 12345678.9, 1e13}) {
    for (const std::string& text :
         {formatAmount(value, true, -1), formatAmount(value, false, -1), formatNumber(value, -1)}) {
      SCOPED_TRACE(text);
      const std::optional<double> read = parseShownNumber(text);
      ASSERT_TRUE(read);
      EXPECT_NEAR(*read, value, 0.01);
    }
  }
}

}  // namespace
