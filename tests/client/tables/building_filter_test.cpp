// The building list's condition text and year, without a window.
#include <gtest/gtest.h>

#include "client/tables/building_condition.h"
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

TEST(BuildingYear, TakesWholeNumbersThatFitTheRecord) {
  EXPECT_EQ(parseBuildingYear("1998"), 1998);
  EXPECT_EQ(parseBuildingYear(" 0 "), 0);
  EXPECT_EQ(parseBuildingYear("32767"), 32767);
  for (const char* refused : {"", " ", "32768", "-1", "19a8", "1998.0", "1,998", "0x10", "+5", "99999999999"})
    EXPECT_FALSE(parseBuildingYear(refused)) << refused;
}

}  // namespace
