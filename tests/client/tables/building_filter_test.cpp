// The building list's condition text and year, without a window.
#include <gtest/gtest.h>

#include "client/tables/building_condition.h"
#include "client/tables/building_year.h"
#include "platform/big5.h"

namespace {

TEST(BuildingCondition, JoinsTheFiltersAndLeavesTheAddressOutWhenAnIdIsGiven) {
  // The filter's fields run district, name, id, address. Here 0 and blank texts add nothing, a
  // name is trimmed, and a non-blank id drops the address.
  struct Case { BuildingFilter filter; std::string text; };
  const Case cases[] = {
      {{}, ""},
      {{7, "", "", ""}, "district=7"},
      {{0, " ABC ", "", ""}, "name like '%ABC%'"},
      {{7, "ABC", "", "KING"}, "district=7 and name like '%ABC%' and address like '%KING%'"},
      {{0, "", "12", "KING"}, "id like '%12%'"},
      {{0, "A", "   ", "KING"}, "name like '%A%' and address like '%KING%'"},
  };
  for (const Case& c : cases) EXPECT_EQ(buildBuildingCondition(c.filter), c.text);
}

TEST(BuildingCondition, TextsGoInAsTypedWithEveryQuoteWrittenTwice) {
  struct Case { BuildingFilter filter; std::string text; };
  const Case cases[] = {
      {{0, "O'BRIEN", "", ""}, "name like '%O''BRIEN%'"},
      {{0, "' or ''='", "", ""}, "name like '%'' or ''''=''%'"},
      // Wildcards match as in the property and deal searches.
      {{0, "50%", "", ""}, "name like '%50%%'"},
      {{0, "", "A_1", ""}, "id like '%A_1%'"},
      {{0, "OK", "", "%"}, "name like '%OK%' and address like '%%%'"},
  };
  for (const Case& c : cases) EXPECT_EQ(buildBuildingCondition(c.filter), c.text);

  const std::string treasure = big5("寶");  // its trail byte is 0x5F, as "_" is
  ASSERT_EQ(static_cast<unsigned char>(treasure[1]), 0x5F);
  // The Big5 character goes in whole: its second byte, although equal to "_", is neither changed
  // nor escaped.
  EXPECT_EQ(buildBuildingCondition({0, treasure, "", ""}), "name like '%" + treasure + "%'");
}

TEST(BuildingYear, TakesWholeNumbersThatFitTheRecord) {
  EXPECT_EQ(parseBuildingYear("1998"), 1998);
  EXPECT_EQ(parseBuildingYear(" 0 "), 0);
  EXPECT_EQ(parseBuildingYear("32767"), 32767);
  // Only decimal digits, with optional surrounding spaces, in 0..32767 (the int16_t range of the
  // record) are taken; signs, separators, decimals, hex and overflow are refused.
  for (const char* refused : {"", " ", "32768", "-1", "19a8", "1998.0", "1,998", "0x10", "+5", "99999999999"})
    EXPECT_FALSE(parseBuildingYear(refused)) << refused;
}

}  // namespace
