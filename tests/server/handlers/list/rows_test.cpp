// What the rows of each list hold: names for references, formatted numbers,
// unit prices, and no failure for a row whose values are out of the way.
#include <cmath>
#include <limits>

#include "list_fixture.h"
#include "platform/big5.h"
#include "server/handlers/list/unit_price.h"

namespace listtest {
namespace {

using Texts = std::vector<std::string>;

class Rows : public ListServer {
 protected:
  // A property with every reference named, in a building of a district.
  oid_t namedProperty(float price, int16_t area, int16_t realArea) {
    // District, category, type and detail each get a row of their own here, so every reference
    // column shows a name.
    Building b;
    b.name = "BLD";
    b.district = dbReference<District>(lookup<District>("DIS"));
    Property p = makeProperty(store(b), price, area, realArea);
    p.category = dbReference<Category>(lookup<Category>("CAT"));
    p.type = dbReference<Type>(lookup<Type>("TYP"));
    p.detail = dbReference<Detail>(lookup<Detail>("DET"));
    p.key = "KEY";
    p.floor = "12";
    p.unit = "A";
    p.rent = 15.5f;
    p.garden = 0;
    // As a float, 1234567.891 is held as 1234567.875, which is why the rows show "1,234,567.88".
    p.pool = 1234567.891f;
    p.park = "P1";
    return store(p);
  }
  Reply properties(bool gross) {
    return list(PropertyListRequest{.condition = "", .grossArea = gross, .sort = 0, .offset = 0});
  }
  // Stores a property with building 0 and returns column 11, its unit price, or "no row" when the
  // oid condition does not pick exactly one row.
  std::string propertyUnitPrice(float price, int16_t area, int16_t realArea, bool gross) {
    const oid_t oid = store(makeProperty(0, price, area, realArea));
    Reply reply = list(PropertyListRequest{.condition = "oid = " + std::to_string(oid), .grossArea = gross});
    return reply.rows.size() == 1 ? reply.rows[0][11] : "no row";
  }
};

// The expected unit price is price × 10,000 ÷ area: 500 × 10,000 ÷ 1000 = 5,000 over the gross
// area, and ÷ 800 = 6,250 over the net area, which also replaces the area column.
TEST_F(Rows, PropertyRowsShowNamesAndFormattedNumbersForEitherAreaKind) {
  const oid_t oid = namedProperty(500, 1000, 800);
  const std::string o = std::to_string(oid);
  EXPECT_EQ(properties(true).rows.at(0).texts,
            (Texts{o, "CAT", "KEY", "DIS", "BLD", "TYP", "DET", "12", "A", "1,000", "500", "5,000", "15.50", "0",
                   "1,234,567.88", "P1"}));
  EXPECT_EQ(properties(false).rows.at(0).texts,
            (Texts{o, "CAT", "KEY", "DIS", "BLD", "TYP", "DET", "12", "A", "800", "500", "6,250", "15.50", "0",
                   "1,234,567.88", "P1"}));
}

TEST_F(Rows, PropertyUnitPricesCoverEveryCase) {
  const std::string tooLarge = big5("太大");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A price of 100000.5 shows the too-large text at either area kind, while 100000 over an area of
  // 1 still shows its full 1,000,000,000. Rounding is to nearest: 2 × 10,000 ÷ 3 gives 6,667. A
  // net area of 0 or below shows "0", a gross area of 0 shows "NAN", and a negative price keeps
  // its sign (-3 × 10,000 ÷ 100 = -300).
  const struct { float price; int16_t area, realArea; bool gross; std::string text; } cases[] = {
      {100000.5f, 1000, 800, true, tooLarge},  {100000.5f, 1000, 800, false, tooLarge},
      {100000, 1, 1, true, "1,000,000,000"},   {1, 3, 3, true, "3,333"},
      {2, 3, 3, false, "6,667"},               {50, 100, 0, false, "0"},
      {50, 100, -5, false, "0"},               {50, 0, 100, true, "NAN"},  // an area the rules never store
      {-3, 100, 100, true, "-300"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(propertyUnitPrice(c.price, c.area, c.realArea, c.gross), c.text)
        << c.price << ' ' << c.area << ' ' << c.realArea << ' ' << c.gross;
  // The database keeps no NaN (it reads back as 0), so it can only come from a computation.
  EXPECT_EQ(unitPriceText(nan, salePriceFactor, 100), "NAN");
  // The area argument is a double, so a NaN area gives the same "NAN" as a NaN price.
  EXPECT_EQ(unitPriceText(1, salePriceFactor, std::numeric_limits<double>::quiet_NaN()), "NAN");
}

// One property points at a building, category and type that do not exist. One deal points at a
// property that does not exist, and another deal points at that property but keeps its default
// price.
TEST_F(Rows, ReferencesToNoRowShowEmptyNamesAndTheListGoesOn) {
  Property p = makeProperty(99999, 10, 100, 100);
  p.category = dbReference<Category>(99998);
  p.type = dbReference<Type>(99997);
  p.key = "LOST";
  const oid_t property = store(p);
  History orphan;
  orphan.property = dbReference<Property>(99996);
  orphan.transDate = dbDateTime(10);
  orphan.price = 5;
  store(orphan);
  History deal;
  deal.property = dbReference<Property>(property);
  deal.transDate = dbDateTime(20);
  store(deal);

  Reply reply = properties(true);
  ASSERT_EQ(reply.rows.size(), 1u);
  // Category, district and building come back as empty names while the property's own key still
  // shows.
  EXPECT_EQ(reply.rows[0][1], "");
  EXPECT_EQ(reply.rows[0][2], "LOST");
  EXPECT_EQ(reply.rows[0][3], "");
  EXPECT_EQ(reply.rows[0][4], "");
  // The date range 0..100 takes in both deals; rows[0] is the orphan dated 10 with price 5. With
  // no property behind it, every property column is empty or 0 and its unit price is "NA".
  Reply deals = list(DealKind::sale, {.dealt = {0, 100}, .condition = "", .sort = -1, .offset = 0});
  ASSERT_EQ(deals.rows.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(deals.rows[0].texts.begin() + 2, deals.rows[0].texts.end()),
            (Texts{"", "", "", "", "", "0", "0", "5", "NA", "0", "0"}));
  EXPECT_TRUE(deals.complete);
}

// Deals use the gross area even though the property has a net area of 600: the sale gives 600 ×
// 10,000 ÷ 800 = 7,500 and the rent gives 20 × 1,000 ÷ 800 = 25.
TEST_F(Rows, DealRowsShowTheirPropertyAndAUnitPriceByGrossArea) {
  const oid_t property = namedProperty(1, 800, 600);
  History sale;
  sale.property = dbReference<Property>(property);
  sale.transDate = dbDateTime(1000);
  sale.price = 600;
  const oid_t saleOid = store(sale);
  Rent rent;
  rent.property = sale.property;
  rent.transDate = dbDateTime(1000);
  rent.price = 20;
  const oid_t rentOid = store(rent);

  // dealKind maps "History" to the sale list and "Rent" to the rent list, and both are asked with
  // the same range and sort.
  auto row = [&](const char* name) {
    return list(dealKind(name), {.dealt = {0, 2000}, .condition = "", .sort = 1, .offset = 0}).rows.at(0).texts;
  };
  EXPECT_EQ(row("History"), (Texts{std::to_string(saleOid), "1000", "TYP", "DIS", "BLD", "12", "A", "800", "600", "600",
                                   "7,500", "0", "1,234,567.88"}));
  EXPECT_EQ(row("Rent"), (Texts{std::to_string(rentOid), "1000", "TYP", "DIS", "BLD", "12", "A", "800", "600", "20",
                                "25", "0", "1,234,567.88"}));
}

TEST_F(Rows, DealUnitPricesAreNAForAnAreaBelowOneAndNeverFailTheList) {
  const struct { const char* list; float price; int16_t area; std::string text; } cases[] = {
      {"History", 100, 0, "NA"},
      {"Rent", 100, -3, "NA"},
      {"History", 1e6f, 1, "10,000,000,000"},  // beyond 32 bits
      {"History", std::numeric_limits<float>::infinity(), 10, "NAN"},
  };
  for (const auto& c : cases) {
    const oid_t property = store(makeProperty(0, 1, c.area, 1));
    // Property oids all differ, so each case's deal is the only one inside its one-day range
    // {date, date}.
    const int32_t date = static_cast<int32_t>(property);  // one deal per date
    if (std::string(c.list) == "History") {
      History h;
      h.property = dbReference<Property>(property);
      h.transDate = dbDateTime(date);
      h.price = c.price;
      store(h);
    } else {
      Rent r;
      r.property = dbReference<Property>(property);
      r.transDate = dbDateTime(date);
      r.price = c.price;
      store(r);
    }
    Reply reply = list(dealKind(c.list), {.dealt = {date, date}, .condition = "", .sort = 1, .offset = 0});
    ASSERT_EQ(reply.rows.size(), 1u) << c.list;
    // Column 10 of a deal row is its unit price; 1e6 × 10,000 over an area of 1 is 10,000,000,000,
    // which does not fit in 32 bits and is still printed in full.
    EXPECT_EQ(reply.rows[0][10], c.text) << c.list << ' ' << c.price << ' ' << c.area;
  }
}

// The range 100..300 leaves out A3 at 900, and rows come latest first. Employee 0 means every
// employee, and an oid with no employee gives a total of 0; column 2 is the key.
TEST_F(Rows, ChangedPropertiesAreListedLatestFirstForOneOrEveryEmployee) {
  const oid_t ann = employee("ANN", "a"), bob = employee("BOB", "b");
  auto changed = [&](const char* key, oid_t by, int32_t when, float price, int16_t area, int16_t realArea) {
    Property p = makeProperty(0, price, area, realArea);
    p.key = key;
    p.updateEmployee = dbReference<Employee>(by);
    p.lastUpdate = dbDateTime(when);
    store(p);
  };
  changed("A1", ann, 100, 1, 100, 50);
  changed("B1", bob, 200, 1, 100, 50);
  changed("A2", ann, 300, 200000, 1, 50);  // no cap on the unit price here
  changed("A3", ann, 900, 1, 100, 50);     // outside the range
  auto keys = [&](int32_t employee) {
    return list(ChangedPropertyListRequest{.employee = employee, .changed = {100, 300}, .offset = 0});
  };
  EXPECT_EQ(keys(0).column(2), (Texts{"A2", "B1", "A1"}));
  EXPECT_EQ(keys(0).total, 3);
  EXPECT_EQ(keys(static_cast<int32_t>(ann)).column(2), (Texts{"A2", "A1"}));
  EXPECT_EQ(keys(static_cast<int32_t>(bob)).column(2), (Texts{"B1"}));
  EXPECT_EQ(keys(99999).total, 0);
  // The gross area and its plain unit price, whatever the property.
  Reply reply = keys(static_cast<int32_t>(ann));
  // Row 0 is A2: 200,000 × 10,000 ÷ 1 = 2,000,000,000, uncapped. Row 1 is A1: 1 × 10,000 ÷ 100 =
  // 100. Both use the gross area and ignore the net area of 50.
  EXPECT_EQ(reply.rows[0][9], "1");
  EXPECT_EQ(reply.rows[0][11], "2,000,000,000");
  EXPECT_EQ(reply.rows[1][9], "100");
  EXPECT_EQ(reply.rows[1][11], "100");
}

TEST_F(Rows, TheDealsOfOnePropertyComeWholeNewestFirst) {
  const oid_t mine = store(makeProperty(0, 1, 1, 1)), other = store(makeProperty(0, 1, 1, 1));
  for (auto [property, date, sell] : {std::tuple{mine, 10, "S10"}, std::tuple{other, 20, "X"}, std::tuple{mine, 30, "S30"}}) {
    History h;
    h.property = dbReference<Property>(property);
    h.transDate = dbDateTime(date);
    h.sell = sell;
    h.buy = "BUY";
    h.agent = "AG";
    h.price = 1500;
    store(h);
    Rent r;
    r.property = h.property;
    r.transDate = h.transDate;
    r.sell = sell;
    r.buy = "TEN";
    r.agent = "AG";
    r.price = 12.5f;
    store(r);
  }
  // Even with pages of one row, both of mine's deals come back, newest first; the other property's
  // deal at 20 is left out.
  handlers.setListPageSize(1);  // these lists are never paged
  Reply sales = propertyDeals(DealKind::sale, mine);
  ASSERT_EQ(sales.rows.size(), 2u);
  EXPECT_TRUE(sales.complete);
  EXPECT_EQ(Texts(sales.rows[0].texts.begin() + 1, sales.rows[0].texts.end()), (Texts{"30", "S30", "BUY", "1,500", "AG"}));
  EXPECT_EQ(sales.rows[1][2], "S10");
  Reply rents = propertyDeals(DealKind::rent, mine);
  ASSERT_EQ(rents.rows.size(), 2u);
  // The rent price 12.5 is shown with two decimals, while the sale price 1500 has a grouping comma
  // and no decimals.
  EXPECT_EQ(Texts(rents.rows[0].texts.begin() + 1, rents.rows[0].texts.end()), (Texts{"30", "S30", "TEN", "12.50", "AG"}));
  // An oid with no property gives an empty list, not a failure.
  EXPECT_TRUE(propertyDeals(DealKind::rent, 424242).rows.empty());
}

TEST_F(Rows, LookupsAndEmployeesComeWholeInIdOrderWithTheirOidField) {
  // An empty lookup list's body is just the single zero end marker.
  EXPECT_EQ(wholeList(listName::category).rows.size(), 0u);
  EXPECT_EQ(lastBody(), std::string(1, '\0'));
  const oid_t two = lookup<Category>("TWO", "2"), ten = lookup<Category>("TEN", "10"), one = lookup<Category>("ONE", "1");
  Reply reply = wholeList(listName::category);
  EXPECT_TRUE(reply.complete);
  // Rows are ordered by id as text, so "10" comes before "2".
  EXPECT_EQ(reply.column(1), (Texts{"1", "10", "2"}));
  EXPECT_EQ(reply.column(0), (Texts{std::to_string(one), std::to_string(ten), std::to_string(two)}));
  EXPECT_EQ(reply.column(2), (Texts{"ONE", "TEN", "TWO"}));
  lookup<District>("DIS", "1");
  // The district list now has a row, but the other lookup tables stay empty.
  for (const char* table : {"Type", "Direction", "Detail"}) EXPECT_TRUE(wholeList(table).rows.empty());
  EXPECT_EQ(wholeList(listName::district).column(2), (Texts{"DIS"}));
  employee("ZED", "z");
  employee("AMY", "a");
  // Employees are ordered by id too, so AMY (id "a") comes before ZED (id "z") even though ZED was
  // stored first.
  EXPECT_EQ(wholeList(listName::employee).column(2), (Texts{"AMY", "ZED"}));
}

}  // namespace
}  // namespace listtest
