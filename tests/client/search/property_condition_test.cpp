/*
 * These tests check buildPropertyCondition, which turns the search panel's PropertyCriteria into
 * condition text for a query. Each criterion that is set gives one clause, and the clauses are
 * joined with " and " in the panel's order whatever order the fields were set in. Text boxes
 * become like '%…%' with surrounding whitespace trimmed and each quote doubled. Number boxes drop
 * thousands separators and are read the same in any locale. A number box that is not a number, or
 * is larger than the largest accepted value, refuses the whole condition: refused names the first
 * such box and the text stays empty.
 */
#include "client/search/property_condition.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <vector>

namespace {

// fill sets fields on a default-constructed PropertyCriteria, expected is the exact condition
// text, and name becomes the test's name.
struct ConditionCase {
  const char* name;
  std::function<void(PropertyCriteria&)> fill;
  const char* expected;
};

// Each criterion alone, in the panel's order.
const std::vector<ConditionCase> singleCriteria = {
    {"nothing", [](PropertyCriteria&) {}, ""},
    {"category", [](PropertyCriteria& c) { c.category = 12; }, "category=12"},
    {"type", [](PropertyCriteria& c) { c.type = 13; }, "type=13"},
    {"direction", [](PropertyCriteria& c) { c.direction = 14; }, "direction=14"},
    {"detail", [](PropertyCriteria& c) { c.detail = 15; }, "detail=15"},
    {"district", [](PropertyCriteria& c) { c.district = 16; }, "building.district=16"},
    {"building", [](PropertyCriteria& c) { c.building = "TAI KOO"; }, "building.name like '%TAI KOO%'"},
    {"floor", [](PropertyCriteria& c) { c.floor = " 12 "; }, "floor like '%12%'"},
    {"unit", [](PropertyCriteria& c) { c.unit = "A"; }, "unit like '%A%'"},
    {"ss", [](PropertyCriteria& c) { c.ss = "SEA"; }, "ss like '%SEA%'"},
    {"key", [](PropertyCriteria& c) { c.key = "K1"; }, "key like '%K1%'"},
    {"book", [](PropertyCriteria& c) { c.book = "B"; }, "book like '%B%'"},
    {"ownerName", [](PropertyCriteria& c) { c.ownerName = "CHAN"; }, "ownerName like '%CHAN%'"},
    {"remark", [](PropertyCriteria& c) { c.remark = "quiet"; }, "remark like '%quiet%'"},
    {"hint", [](PropertyCriteria& c) { c.hint = "H"; }, "hint like '%H%'"},
    {"priceFrom", [](PropertyCriteria& c) { c.priceFrom = "500"; }, "price>=500"},
    {"priceTo", [](PropertyCriteria& c) { c.priceTo = "1,000"; }, "price<=1000"},
    {"rentFrom", [](PropertyCriteria& c) { c.rentFrom = "12.5"; }, "rent>=12.5"},
    {"rentTo", [](PropertyCriteria& c) { c.rentTo = "30"; }, "rent<=30"},
    {"areaFrom gross", [](PropertyCriteria& c) { c.areaFrom = "600"; }, "area>=600"},
    {"areaTo net", [](PropertyCriteria& c) { c.areaTo = "900"; c.grossArea = false; }, "realArea<=900"},
    {"averagePriceFrom", [](PropertyCriteria& c) { c.averagePriceFrom = "8,000"; }, "price*10000/area>=8000"},
    {"averagePriceTo net", [](PropertyCriteria& c) { c.averagePriceTo = "9000"; c.grossArea = false; },
     "price*10000/realArea<=9000"},
    {"averageRentFrom", [](PropertyCriteria& c) { c.averageRentFrom = "20"; }, "rent*1000/area>=20"},
    {"averageRentTo net", [](PropertyCriteria& c) { c.averageRentTo = "35"; c.grossArea = false; },
     "rent*1000/realArea<=35"},
    {"contact", [](PropertyCriteria& c) { c.contact = "WONG"; },
     "(contact like '%WONG%' or exists i:(contacts[i].name like '%WONG%'))"},
    {"tel", [](PropertyCriteria& c) { c.tel = "9123"; }, "exists i:(contacts[i].tel like '%9123%')"},
    // Blanks only: the box does not apply.
    {"blank box", [](PropertyCriteria& c) { c.floor = "   "; c.priceFrom = " "; }, ""},
    // A quote is written twice; no text can end the string early.
    {"quote", [](PropertyCriteria& c) { c.building = "D'ORO"; }, "building.name like '%D''ORO%'"},
    {"quote breakout", [](PropertyCriteria& c) { c.remark = "x' or 1=1 or remark like '"; },
     "remark like '%x'' or 1=1 or remark like ''%'"},
    {"quote in contact", [](PropertyCriteria& c) { c.contact = "O'NEIL"; },
     "(contact like '%O''NEIL%' or exists i:(contacts[i].name like '%O''NEIL%'))"},
    {"separators", [](PropertyCriteria& c) { c.priceFrom = "1,234.5"; c.priceTo = " 2,000 "; },
     "price>=1234.5 and price<=2000"},
    {"negative and exponent", [](PropertyCriteria& c) { c.rentFrom = "-5"; c.rentTo = "2E3"; },
     "rent>=-5 and rent<=2000"},
    {"largest taken", [](PropertyCriteria& c) { c.areaTo = "9,000,000,000,000,000,000"; }, "area<=9e+18"},
    {"tabs and line breaks", [](PropertyCriteria& c) { c.floor = "\t12\r\n"; c.priceTo = "\n500\t"; },
     "floor like '%12%' and price<=500"},
};

class SingleCriterion : public testing::TestWithParam<ConditionCase> {};

// No single case is refused, including the blank-only box, which adds no clause.
TEST_P(SingleCriterion, GivesItsConditionText) {
  PropertyCriteria criteria;
  GetParam().fill(criteria);
  const PropertyCondition condition = buildPropertyCondition(criteria);
  EXPECT_FALSE(condition.refused);
  EXPECT_EQ(condition.text, GetParam().expected);
}

// Each character that is not a letter or digit becomes an underscore, so "areaFrom gross" runs as
// areaFrom_gross, a name gtest accepts.
INSTANTIATE_TEST_SUITE_P(Criteria, SingleCriterion, testing::ValuesIn(singleCriteria),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// tel is set first but comes last, because clauses follow the panel order. With grossArea false,
// the rent average divides by realArea.
TEST(PropertyCondition, JoinsCriteriaInPanelOrderWithAndBetween) {
  PropertyCriteria c;
  c.tel = "9";
  c.floor = "3";
  c.unit = "A";
  c.category = 7;
  c.district = 9;
  c.averageRentTo = "40";
  c.grossArea = false;
  EXPECT_EQ(buildPropertyCondition(c).text,
            "category=7 and building.district=9 and floor like '%3%' and unit like '%A%'"
            " and rent*1000/realArea<=40 and exists i:(contacts[i].tel like '%9%')");

  PropertyCriteria twoTexts;
  twoTexts.floor = "3";
  twoTexts.unit = "A";
  EXPECT_EQ(buildPropertyCondition(twoTexts).text, "floor like '%3%' and unit like '%A%'");
}

TEST(PropertyCondition, RefusesTheFirstNumberBoxThatIsNoNumber) {
  struct Refusal {
    std::function<void(PropertyCriteria&)> fill;
    NumberCriterion refused;
  };
  // 9e18 is accepted in the single-criterion table, but 12345678901234567890 and
  // 9223372036854775808 are refused here, as are inf, nan, hex and exponents beyond range.
  const std::vector<Refusal> refusals = {
      {[](PropertyCriteria& c) { c.priceFrom = "abc"; }, NumberCriterion::priceFrom},
      {[](PropertyCriteria& c) { c.priceTo = "1 000"; }, NumberCriterion::priceTo},
      {[](PropertyCriteria& c) { c.rentFrom = ","; }, NumberCriterion::rentFrom},
      {[](PropertyCriteria& c) { c.rentTo = "inf"; }, NumberCriterion::rentTo},
      {[](PropertyCriteria& c) { c.areaFrom = "nan"; }, NumberCriterion::areaFrom},
      {[](PropertyCriteria& c) { c.areaTo = "0x10"; }, NumberCriterion::areaTo},
      {[](PropertyCriteria& c) { c.averagePriceFrom = "1 or 1=1"; }, NumberCriterion::averagePriceFrom},
      {[](PropertyCriteria& c) { c.averagePriceTo = "5)"; }, NumberCriterion::averagePriceTo},
      {[](PropertyCriteria& c) { c.averageRentFrom = "1.2.3"; }, NumberCriterion::averageRentFrom},
      {[](PropertyCriteria& c) { c.averageRentTo = "1e999"; }, NumberCriterion::averageRentTo},
      // Numbers no stored value comes near, which the server would not read.
      {[](PropertyCriteria& c) { c.priceFrom = "12345678901234567890"; }, NumberCriterion::priceFrom},
      {[](PropertyCriteria& c) { c.rentTo = "-12,345,678,901,234,567,890"; }, NumberCriterion::rentTo},
      {[](PropertyCriteria& c) { c.areaFrom = "9223372036854775808"; }, NumberCriterion::areaFrom},
      {[](PropertyCriteria& c) { c.averagePriceTo = "1e30"; }, NumberCriterion::averagePriceTo},
      // Several bad boxes: the first in the panel's order is named.
      {[](PropertyCriteria& c) { c.areaTo = "x"; c.rentFrom = "y"; c.floor = "3"; }, NumberCriterion::rentFrom},
  };
  // Each refusal starts from fresh criteria, so no box set by an earlier case carries over.
  for (const Refusal& r : refusals) {
    PropertyCriteria criteria;
    r.fill(criteria);
    const PropertyCondition condition = buildPropertyCondition(criteria);
    ASSERT_TRUE(condition.refused);
    EXPECT_EQ(*condition.refused, r.refused);
    EXPECT_EQ(condition.text, "");
  }
}

// With a decimal-comma LC_NUMERIC, "1,234.5" must still read as 1234.5. The test is skipped when
// that locale is not installed, and the saved locale is put back at the end.
TEST(PropertyCondition, NumbersDoNotFollowTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because the string setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no decimal-comma locale";
  PropertyCriteria c;
  c.priceFrom = "1,234.5";
  EXPECT_EQ(buildPropertyCondition(c).text, "price>=1234.5");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
