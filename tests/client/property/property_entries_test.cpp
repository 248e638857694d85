// The property editor's numbers, save check, amounts and mortgage figures,
// without a window.
#include <gtest/gtest.h>

#include "client/property/entry_numbers.h"
#include "client/property/mortgage_figures.h"
#include "client/property/property_amounts.h"
#include "client/property/property_save_check.h"

namespace {

// Texts are assigned as whole strings ("0"s): GCC 12 at -O3 takes a
// one-letter literal assigned into a string for an overlapping copy
// (-Wrestrict).
using namespace std::string_literals;

// wholeFromText reads a 32-bit signed range: INT32_MIN passes while 2147483648 and -2147483649 are
// refused. A leading space passes but a trailing one does not. An empty text reads as 0, but one
// of only spaces or only a comma is refused. Commas anywhere are dropped, so "1,2,3" gives 123.
TEST(EntryNumbers, CommasAreDroppedAndOnlyPlainNumbersRead) {
  EXPECT_EQ(wholeFromText(""), 0);
  EXPECT_EQ(wholeFromText("1,234"), 1234);
  EXPECT_EQ(wholeFromText(" -5"), -5);
  EXPECT_EQ(wholeFromText("1,2,3"), 123);
  EXPECT_EQ(wholeFromText("-2147483648"), INT32_MIN);
  for (const char* refused : {"12.5", "5 ", "abc", ",", "   ", "2147483648", "-2147483649", "+", "0x10"})
    EXPECT_FALSE(wholeFromText(refused)) << refused;

  // decimalFromText is looser: spaces on both sides pass and an exponent is read. Inf, nan, hex
  // floats and a second point are refused.
  EXPECT_EQ(decimalFromText(""), 0.0);
  EXPECT_EQ(decimalFromText("1,234.56"), 1234.56);
  EXPECT_EQ(decimalFromText(" 7 "), 7.0);
  EXPECT_EQ(decimalFromText("2E3"), 2000.0);
  for (const char* refused : {"abc", ",", "inf", "nan", "0x1p3", "1.2.3"})
    EXPECT_FALSE(decimalFromText(refused)) << refused;
}

// Entries that pass the save check. Each case below changes one field of a fresh copy, so any
// refusal comes from that one change.
PropertyEntries goodEntries() {
  return PropertyEntries{.buildingChosen = true,
                         .area = "1,200",
                         .realArea = "900",
                         .price = "450.5",
                         .rent = "12",
                         .garden = "0",
                         .pool = "0",
                         .category = 0,
                         .type = 0,
                         .direction = 0,
                         .detail = 0};
}

TEST(PropertySaveCheck, RefusesWhatTheRecordCannotHoldWithTheMessageAndFocusOfTheBox) {
  EXPECT_EQ(checkPropertyEntries(goodEntries()), std::nullopt);

  struct Case {
    const char* what;
    void (*change)(PropertyEntries&);
    std::optional<EntryRefusal> refusal;
  };
  // A text that does not read as a number gets this message and keeps the focus where it is,
  // whichever box holds it.
  const EntryRefusal numberError{"整數數值錯誤.", EntryFocus::stay};
  // Area must fit 16 signed bits: 32767 passes and 32,768 gets the area message. Price passes up
  // to 100,000 inclusive. -1e39 is past a float and gets the number message, while 1e39 gets the
  // price message instead. Rent, garden and pool take decimals; rent at 4e38 is past a float and
  // is refused.
  const Case cases[] = {
      {"no building", [](PropertyEntries& e) { e.buildingChosen = false; },
       EntryRefusal{"請按 [尋找] 鈕選擇樓盤.", EntryFocus::searchButton}},
      {"area 0", [](PropertyEntries& e) { e.area = "0"s; }, EntryRefusal{"建築尺數錯誤.", EntryFocus::area}},
      {"area -3", [](PropertyEntries& e) { e.area = "-3"s; }, EntryRefusal{"建築尺數錯誤.", EntryFocus::area}},
      {"area 12.5", [](PropertyEntries& e) { e.area = "12.5"s; }, numberError},
      {"area beyond 16 bits", [](PropertyEntries& e) { e.area = "32,768"s; },
       EntryRefusal{"建築尺數錯誤.", EntryFocus::area}},
      {"area 32767", [](PropertyEntries& e) { e.area = "32767"s; }, std::nullopt},
      {"net area 0", [](PropertyEntries& e) { e.realArea = "0"s; }, EntryRefusal{"實用尺數錯誤.", EntryFocus::realArea}},
      {"net area 40000", [](PropertyEntries& e) { e.realArea = "40000"s; },
       EntryRefusal{"實用尺數錯誤.", EntryFocus::realArea}},
      {"net area letters", [](PropertyEntries& e) { e.realArea = "9O0"s; }, numberError},
      {"price 100000.01", [](PropertyEntries& e) { e.price = "100000.01"s; },
       EntryRefusal{"售價太大錯誤.", EntryFocus::price}},
      {"price 100000", [](PropertyEntries& e) { e.price = "100,000"s; }, std::nullopt},
      {"empty price", [](PropertyEntries& e) { e.price = ""s; }, std::nullopt},
      {"price letters", [](PropertyEntries& e) { e.price = "1O0"s; }, numberError},
      {"price far below zero", [](PropertyEntries& e) { e.price = "-1e39"s; }, numberError},
      {"price far above the limit", [](PropertyEntries& e) { e.price = "1e39"s; },
       EntryRefusal{"售價太大錯誤.", EntryFocus::price}},
      {"rent 12.5", [](PropertyEntries& e) { e.rent = "12.5"s; }, std::nullopt},
      {"rent 1,234.75", [](PropertyEntries& e) { e.rent = "1,234.75"s; }, std::nullopt},
      {"rent beyond a 4-byte float", [](PropertyEntries& e) { e.rent = "4e38"s; }, numberError},
      {"garden letters", [](PropertyEntries& e) { e.garden = "x"s; }, numberError},
      {"pool 1,000", [](PropertyEntries& e) { e.pool = "1,000"s; }, std::nullopt},
      {"pool 1.5", [](PropertyEntries& e) { e.pool = "1.5"s; }, std::nullopt},
      {"garden 0.25", [](PropertyEntries& e) { e.garden = "0.25"s; }, std::nullopt},
      {"no category", [](PropertyEntries& e) { e.category = -1; }, EntryRefusal{"請選擇類別.", EntryFocus::category}},
      {"no type", [](PropertyEntries& e) { e.type = -1; }, EntryRefusal{"請選擇屋型.", EntryFocus::type}},
      {"no direction", [](PropertyEntries& e) { e.direction = -1; },
       EntryRefusal{"請選擇座向.", EntryFocus::direction}},
      {"no detail", [](PropertyEntries& e) { e.detail = -1; }, EntryRefusal{"請選擇細節.", EntryFocus::detail}},
  };
  // Each case starts again from good entries, so no earlier change leaks into the next.
  for (const Case& c : cases) {
    PropertyEntries entries = goodEntries();
    c.change(entries);
    EXPECT_EQ(checkPropertyEntries(entries), c.refusal) << c.what;
  }
}

// Building is checked before area and area before price. With no building and area 0 the building
// wins; once the building is set, area 0 wins over a price of 200000.
TEST(PropertySaveCheck, TheFirstFaultInTheBoxesOrderIsReported) {
  PropertyEntries entries = goodEntries();
  entries.buildingChosen = false;
  entries.area = "0"s;
  EXPECT_EQ(checkPropertyEntries(entries)->focus, EntryFocus::searchButton);
  entries.buildingChosen = true;
  entries.price = "200000"s;
  EXPECT_EQ(checkPropertyEntries(entries)->focus, EntryFocus::area);
}

// Above the 100000 limit the price shows as the bare limit without a separator. 100000 itself
// shows as 100,000, and lower prices keep two decimals.
TEST(PropertyAmounts, PricesAboveTheLimitShowAsTheLimitAndAveragesNeverDivideByZero) {
  EXPECT_EQ(shownPrice(150000.0), "100000");
  EXPECT_EQ(shownPrice(100000.0), "100,000");
  EXPECT_EQ(shownPrice(450.5), "450.50");
  EXPECT_EQ(shownAmount(1200), "1,200");

  // The price expectations fit amount × 10000 / area: 100000 × 10000 / 500 = 2,000,000, and 450.5
  // × 10000 / 1200 = 3,754.17, shown as 3,754.
  EXPECT_EQ(averageText("100000", priceUnit, "500"), "2,000,000");
  EXPECT_EQ(averageText("450.5", priceUnit, "1,200"), "3,754");
  EXPECT_EQ(averageText("2", priceUnit, "3"), "6,667");  // 6,666.67 rounded, not cut
  // Rent expectations fit amount × 1000 / area: 12 × 1000 / 600 = 20. An area of 0 or below gives
  // 0 instead of a division. An amount that does not read, or an area that is not whole, gives no
  // text.
  EXPECT_EQ(averageText("12", rentUnit, "600"), "20");
  EXPECT_EQ(averageText("12", rentUnit, "0"), "0");
  EXPECT_EQ(averageText("12", rentUnit, "-4"), "0");
  EXPECT_EQ(averageText("abc", rentUnit, "600"), std::nullopt);
  EXPECT_EQ(averageText("12", rentUnit, "6.5"), std::nullopt);
}

// The total is price × 10000 and the loan is 70% of it: 450.50 gives 4505000 and 3153500, and
// 0.0001 gives 1 and 0.7. An empty price gives zeros, while letters and 1e300 give nothing.
TEST(MortgageFigures, APriceWithDecimalsGivesWholeDollarsAndSeventyPerCent) {
  EXPECT_EQ(mortgageFigures("450.50"), (MortgageFigures{"4505000", "3153500"}));
  EXPECT_EQ(mortgageFigures("1,000"), (MortgageFigures{"10000000", "7000000"}));
  // Far beyond 32 bits of dollars.
  EXPECT_EQ(mortgageFigures("900,000"), (MortgageFigures{"9000000000", "6300000000"}));
  EXPECT_EQ(mortgageFigures("0.0001"), (MortgageFigures{"1", "0.7"}));
  EXPECT_EQ(mortgageFigures(""), (MortgageFigures{"0", "0"}));
  EXPECT_EQ(mortgageFigures("abc"), std::nullopt);
  EXPECT_EQ(mortgageFigures("1e300"), std::nullopt);
}

}  // namespace
