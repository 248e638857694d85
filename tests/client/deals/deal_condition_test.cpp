/*
 * Checks that buildDealCondition turns a deal filter into the text appended to a query. It tests
 * each filter alone and all of them together in their fixed order. It also checks that Big5 text
 * keeps its bytes and that a price which is not a number refuses the whole condition with an empty
 * text.
 */
#include <gtest/gtest.h>

#include "client/deals/deal_condition.h"
#include "platform/big5.h"

namespace {

struct ConditionCase {
  const char* name;
  DealKind kind;
  DealFilter filter;
  const char* expected;
};

// Expecting no refusal here makes a refusing case fail twice over: once here and once in the text
// comparison.
std::string conditionOf(DealKind kind, const DealFilter& filter) {
  const DealCondition c = buildDealCondition(kind, filter);
  EXPECT_FALSE(c.refused);
  return c.text;
}

}  // namespace

TEST(DealConditionTest, EachFilterAloneAndTogether) {
  // Blank-only texts add nothing. A sale building matches anywhere after trimming, while a rent
  // building matches only at the start. Sale contact and tel search the contacts array, while a
  // rent deal uses its own contact and tel fields. Prices drop thousands separators and
  // surrounding spaces. Every single quote in a text is doubled.
  const ConditionCase cases[] = {
      {"none", DealKind::sale, {}, ""},
      {"blanks only", DealKind::sale, {.building = "   ", .agent = " "}, ""},
      {"district", DealKind::sale, {.district = 7}, " and property.building.district=7"},
      {"type", DealKind::rent, {.type = 3}, " and property.type=3"},
      {"sale building contains", DealKind::sale, {.building = " A "}, " and property.building.name like '%A%'"},
      {"rent building begins", DealKind::rent, {.building = "A"}, " and property.building.name like 'A%'"},
      {"floor", DealKind::sale, {.floor = "12"}, " and property.floor like '12%'"},
      {"unit", DealKind::rent, {.unit = "B"}, " and property.unit like 'B%'"},
      {"buysell", DealKind::sale, {.buysell = "LEE"}, " and (buy like '%LEE%' or sell like '%LEE%')"},
      {"price with separators", DealKind::sale, {.priceFrom = "1,200", .priceTo = " 2,500.5 "},
       " and price>=1200 and price<=2500.5"},
      {"sale contact", DealKind::sale, {.contact = "WONG"}, " and exists i:(contacts[i].name like '%WONG%')"},
      {"sale tel", DealKind::sale, {.tel = "9123"}, " and exists i:(contacts[i].tel like '%9123%')"},
      {"rent contact", DealKind::rent, {.contact = "WONG"}, " and contact like '%WONG%'"},
      {"rent tel", DealKind::rent, {.tel = "9123"}, " and tel like '%9123%'"},
      {"book remark agent", DealKind::sale, {.book = "b", .remark = "r", .agent = "a"},
       " and book like '%b%' and remark like '%r%' and agent like '%a%'"},
      {"quotes doubled", DealKind::sale, {.building = "O'NEIL", .buysell = "a'b"},
       " and property.building.name like '%O''NEIL%' and (buy like '%a''b%' or sell like '%a''b%')"},
      {"all in order", DealKind::rent,
       {.district = 1, .type = 2, .building = "B", .floor = "F", .unit = "U", .buysell = "S", .priceFrom = "1",
        .priceTo = "2", .contact = "C", .tel = "T", .book = "K", .remark = "R", .agent = "G"},
       " and property.building.district=1 and property.type=2 and property.building.name like 'B%'"
       " and property.floor like 'F%' and property.unit like 'U%' and (buy like '%S%' or sell like '%S%')"
       " and price>=1 and price<=2 and contact like '%C%' and tel like '%T%' and book like '%K%'"
       " and remark like '%R%' and agent like '%G%'"},
  };
  // The case name is streamed after the check, so a failure reports which case broke.
  for (const ConditionCase& c : cases) EXPECT_EQ(conditionOf(c.kind, c.filter), c.expected) << c.name;
}

TEST(DealConditionTest, BigFiveTextKeepsItsBytes) {
  const std::string name = big5("海景花園");
  // The Big5 bytes pass unchanged between the two % signs.
  EXPECT_EQ(conditionOf(DealKind::sale, {.building = name}), " and property.building.name like '%" + name + "%'");
}

TEST(DealConditionTest, PriceThatIsNoNumberRefusesTheCondition) {
  // The building filter is valid, yet the text stays empty: a refused price yields no partial
  // condition, and refused names the price field.
  const DealCondition from = buildDealCondition(DealKind::sale, {.building = "A", .priceFrom = "abc"});
  EXPECT_EQ(from.refused, DealPriceField::from);
  EXPECT_TRUE(from.text.empty());
  // Each string must be refused for the to field: text inside or after a number, a hex or infinity
  // form, two decimal points, and very long or very large values.
  for (const char* bad : {"1 2", "0x10", "inf", "12;drop", "1.2.3", "12345678901234567890", "-1e19"}) {
    const DealCondition to = buildDealCondition(DealKind::rent, {.priceTo = bad});
    EXPECT_EQ(to.refused, DealPriceField::to) << bad;
  }
}
