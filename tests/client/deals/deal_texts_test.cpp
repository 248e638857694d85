/*
 * Checks the text helpers of the deal windows: the unit price shown in the lists, the check on a
 * new deal's amount, the date range of a search and the lists' first day, and the remark blocks
 * written for a sale or a rent.
 */
#include <gtest/gtest.h>

#include "client/deals/conversion_remarks.h"
#include "client/deals/deal_amount_check.h"
#include "client/deals/deal_amounts.h"
#include "client/deals/deal_dates.h"
#include "platform/big5.h"
#include "shared/format/concat.h"

TEST(DealAmountsTest, UnitPriceAsTheServerListsIt) {
  struct Case {
    const char* amount;
    double unit;
    const char* area;
    const char* expected;
  } const cases[] = {
      {"450", salePriceUnit, "600", "7,500"},
      {"450.00", salePriceUnit, "600", "7,500"},
      {"12", rentPriceUnit, "600", "20"},
      {"1,000", salePriceUnit, "1,200", "8,333"},
      {"450", salePriceUnit, "0", "NA"},
      {"450", salePriceUnit, "0.5", "NA"},
      {"450", salePriceUnit, "", "NA"},
      // Beyond 32 bits: 3e9 × 10000 ÷ 1.
      {"3,000,000,000", salePriceUnit, "1", "30,000,000,000,000"},
  };
  // Each case computes amount × unit ÷ area. For example 450 × 10000 ÷ 600 = 7,500 for a sale, 12
  // × 1000 ÷ 600 = 20 for a rent, and 1,000 × 10000 ÷ 1,200 = 8,333. An area of 0, 0.5 or blank
  // gives NA.
  for (const Case& c : cases) EXPECT_EQ(dealUnitPrice(c.amount, c.unit, c.area), c.expected) << c.amount;
  // An amount that is not a number gives no value at all, not NA.
  EXPECT_EQ(dealUnitPrice("abc", salePriceUnit, "600"), std::nullopt);
}

TEST(DealAmountsTest, NewDealAmountCheck) {
  EXPECT_EQ(checkDealAmount("0"), DealAmountCheck::zero);
  // Only the exact text 0 counts as zero. A leading space, 0.0 and blank all pass.
  for (const char* ok : {" 0", "0.0", "", "1,200", "12.5"}) EXPECT_EQ(checkDealAmount(ok), DealAmountCheck::accepted) << ok;
  // Letters, an inner space and nan are refused as not numbers.
  for (const char* bad : {"abc", "1 2", "nan"}) EXPECT_EQ(checkDealAmount(bad), DealAmountCheck::notNumber) << bad;
}

TEST(DealDatesTest, RangeCoversWholeDays) {
  // The range runs from midnight of the first day to 23:59:59 of the last, in local time.
  const DateRange range = dealDateRange(QDate(2016, 3, 1), QDate(2016, 3, 15));
  EXPECT_EQ(QDateTime::fromSecsSinceEpoch(range.from).time(), QTime(0, 0, 0));
  EXPECT_EQ(QDateTime::fromSecsSinceEpoch(range.to).time(), QTime(23, 59, 59));
  EXPECT_EQ(QDateTime::fromSecsSinceEpoch(range.to).date(), QDate(2016, 3, 15));
  // The lists start on the first day of the month one year back. 2016-03-15 gives 2015-03-01, and
  // the leap day gives 2015-02-01.
  EXPECT_EQ(dealListStart(QDate(2016, 3, 15)), QDate(2015, 3, 1));
  EXPECT_EQ(dealListStart(QDate(2016, 2, 29)), QDate(2015, 2, 1));
}

TEST(ConversionRemarksTest, SaleBlockListsTheDetailsThatAreNotBlank) {
  const std::string remark = big5("備註");
  // A key of spaces only is left out. The heading still follows the remark after CRLF.
  EXPECT_EQ(saleConversionRemark(remark, {.key = "  ", .contact = big5("陳生")}),
            remark + "\r\n" + big5("成交其他資料") + "\r\n" + big5("聯絡人: 陳生"));
  // With an empty remark the block starts with CRLF. The key is trimmed, while the contact keeps
  // its spaces.
  EXPECT_EQ(saleConversionRemark("", {.key = " K1 ", .checkDate = "2016/1/1", .checkId = "C9", .ownerAddress = "A",
                                      .ownerCompany = "B", .contact = " X "}),
            "\r\n" + big5("成交其他資料") + "\r\n" + big5("鎖匙: ") + "K1" + "\r\n" + big5("查冊日: ") + "2016/1/1" +
                "\r\n" + big5("查冊編號: ") + "C9" + "\r\n" + big5("地址: ") + "A" + "\r\n" + big5("公司: ") + "B" +
                "\r\n" + big5("聯絡人: ") + " X ");
}

TEST(ConversionRemarksTest, RentRemarkRunsOnWithTheKey) {
  // A blank key adds nothing. Otherwise the heading runs straight on from the remark with no line
  // break, and the key is trimmed.
  EXPECT_EQ(rentConversionRemark("R", "   "), "R");
  EXPECT_EQ(rentConversionRemark("R", " K2 "), concat({"R", big5("出租其他資料"), "\r\n", big5("鎖匙: "), "K2"}));
}
