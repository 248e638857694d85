// The building list's condition text, paging and year, without a window.
#include <gtest/gtest.h>

#include "client/tables/building_condition.h"
#include "client/tables/building_paging.h"
#include "client/tables/building_year.h"
#include "platform/big5.h"

namespace {

TEST(BuildingCondition, JoinsTheFiltersAndLeavesTheAddressOutWhenAnIdIsGiven) {
  struct Case { BuildingFilter filter; std::string text; };
  const Case cases[] = {
      {{}, ""},
      {{7, "", "", ""}, "district=7"},
      {{0, " ABC ", "", ""}, "name like '%ABC%'"},
      {{7, "ABC", "", "KING"}, "district=7 and name like '%ABC%' and address like '%KING%'"},
      {{0, "", "12", "KING"}, "id like '%12%'"},
      {{0, "A", "   ", "KING"}, "name like '%A%' and address like '%KING%'"},
  };
  for (const Case& c : cases) {
    const BuildingCondition condition = buildBuildingCondition(c.filter);
    EXPECT_EQ(condition.text, c.text);
    EXPECT_FALSE(condition.refused);
  }
}

TEST(BuildingCondition, AQuoteIsWrittenTwiceAndWildcardsAreRefused) {
  EXPECT_EQ(buildBuildingCondition({0, "O'BRIEN", "", ""}).text, "name like '%O''BRIEN%'");
  EXPECT_EQ(buildBuildingCondition({0, "' or ''='", "", ""}).text, "name like '%'' or ''''=''%'");

  struct Case { BuildingFilter filter; BuildingFilterField refused; };
  const Case refusals[] = {
      {{0, "50%", "", ""}, BuildingFilterField::name},
      {{0, "", "A_1", ""}, BuildingFilterField::id},
      {{0, "OK", "", "%"}, BuildingFilterField::address},
  };
  for (const Case& c : refusals) {
    const BuildingCondition condition = buildBuildingCondition(c.filter);
    EXPECT_EQ(condition.text, "");
    EXPECT_EQ(condition.refused, c.refused);
  }
}

TEST(BuildingCondition, ABig5TrailByteThatLooksLikeAnUnderscoreIsNoWildcard) {
  const std::string treasure = big5("寶");  // its trail byte is 0x5F
  ASSERT_EQ(static_cast<unsigned char>(treasure[1]), 0x5F);
  EXPECT_FALSE(holdsLikeWildcard(treasure));
  EXPECT_TRUE(holdsLikeWildcard(treasure + "_"));
  EXPECT_EQ(buildBuildingCondition({0, treasure, "", ""}).text, "name like '%" + treasure + "%'");
}

// Pages of 10 through 25 rows, as a user walks them.
TEST(BuildingPaging, WalksTwentyFiveRowsTenAPage) {
  BuildingPaging paging;
  paging.showReply(25, 10);
  EXPECT_EQ(paging.displayText(), "顯示: 1-10");
  EXPECT_EQ(paging.totalText(), "總數: 25");
  EXPECT_TRUE(paging.hasNext());
  EXPECT_FALSE(paging.hasPrevious());

  ASSERT_TRUE(paging.toNext());
  paging.showReply(25, 10);
  EXPECT_EQ(paging.displayText(), "顯示: 11-20");
  ASSERT_TRUE(paging.toNext());
  paging.showReply(25, 5);
  EXPECT_EQ(paging.displayText(), "顯示: 21-25");
  EXPECT_FALSE(paging.hasNext());
  EXPECT_FALSE(paging.toNext());
  EXPECT_EQ(paging.pageSize(), 10) << "a short last page does not shrink the step";

  ASSERT_TRUE(paging.toPrevious());
  EXPECT_EQ(paging.offset(), 10);
  paging.toFirst();
  paging.showReply(25, 10);
  ASSERT_TRUE(paging.toLast());
  EXPECT_EQ(paging.offset(), 20) << "the last page straight from the first";
}

TEST(BuildingPaging, NothingFoundAndNoStepYet) {
  BuildingPaging paging;
  EXPECT_FALSE(paging.toLast()) << "no reply has carried a row: no step to divide by";
  EXPECT_EQ(paging.offset(), 0);
  paging.showReply(0, 0);
  EXPECT_EQ(paging.totalText(), "總數: 0");
  EXPECT_EQ(paging.displayText(), "顯示: 1-0");
  EXPECT_FALSE(paging.hasNext());
  EXPECT_FALSE(paging.hasPrevious());
  EXPECT_FALSE(paging.toLast());
  EXPECT_FALSE(paging.toPrevious());

  paging.showReply(30, 10);
  ASSERT_TRUE(paging.toLast());
  EXPECT_EQ(paging.offset(), 20) << "a total that is a multiple of the step";
  paging.showFailure();
  EXPECT_EQ(paging.total(), 0);
  EXPECT_FALSE(paging.hasNext());
}

TEST(BuildingPaging, HeaderPressesToggleTheOrderAndGoBackToTheFirstRow) {
  BuildingPaging paging;
  EXPECT_EQ(paging.sortColumn(), 3) << "by name at first";
  paging.showReply(25, 10);
  paging.toNext();
  paging.sortByColumn(3);
  EXPECT_EQ(paging.sortColumn(), -3);
  EXPECT_EQ(paging.offset(), 0);
  paging.sortByColumn(3);
  EXPECT_EQ(paging.sortColumn(), 3);
  paging.sortByColumn(6);
  EXPECT_EQ(paging.sortColumn(), 6);
}

TEST(BuildingYear, TakesWholeNumbersThatFitTheRecord) {
  EXPECT_EQ(parseBuildingYear("1998"), 1998);
  EXPECT_EQ(parseBuildingYear(" 0 "), 0);
  EXPECT_EQ(parseBuildingYear("32767"), 32767);
  for (const char* refused : {"", " ", "32768", "-1", "19a8", "1998.0", "1,998", "0x10", "+5", "99999999999"})
    EXPECT_FALSE(parseBuildingYear(refused)) << refused;
}

}  // namespace
