// Every sort index of the building, property and deal lists orders the
// rows by the column it names; the negated index the other way round.
#include <algorithm>

#include "list_fixture.h"

namespace listtest {
namespace {

using Names = std::vector<std::string>;

// Takes its argument by value and reverses the copy, so each case's ascending list also gives the
// expectation for the negated index.
Names reversed(Names names) {
  std::reverse(names.begin(), names.end());
  return names;
}

class Sorting : public ListServer {};

TEST_F(Sorting, BuildingIndexesSortByTheirColumn) {
  // Names and districts pair out of order (A in D2, B in D1, C in D3), so the district order B, A,
  // C differs from the name order.
  const oid_t d1 = lookup<District>("D1"), d2 = lookup<District>("D2"), d3 = lookup<District>("D3");
  struct Seed { const char* name; oid_t district; const char* id; const char* address; const char* developer; int16_t year; const char* remark; };
  // Each column ranks A, B, C in its own way; traced against the cases, index 1 follows the
  // district, 2 the id, 3 the name, 4 the address, 5 the developer, 6 the year and 7 the remark.
  // Example: years 1999 (B), 2001 (A), 2005 (C) give B, A, C for index 6.
  for (const Seed& s : {Seed{"A", d2, "3", "z", "m", 2001, "b"}, Seed{"B", d1, "1", "x", "n", 1999, "c"},
                        Seed{"C", d3, "2", "y", "l", 2005, "a"}}) {
    Building b;
    b.name = s.name;
    b.district = dbReference<District>(s.district);
    b.id = s.id;
    b.address = s.address;
    b.developer = s.developer;
    b.year = s.year;
    b.remark = s.remark;
    store(b);
  }
  const struct { int8_t sort; Names ascending; } cases[] = {
      {1, {"B", "A", "C"}}, {2, {"B", "C", "A"}}, {3, {"A", "B", "C"}}, {4, {"B", "C", "A"}},
      {5, {"C", "A", "B"}}, {6, {"B", "A", "C"}}, {7, {"C", "A", "B"}},
  };
  for (const auto& c : cases) {
    // Column 3 holds the building names, which identify the rows.
    EXPECT_EQ(list(BuildingListRequest{.sort = c.sort}).column(3), c.ascending)
        << int(c.sort);
    // The negation is an int and is cast back to int8_t; the case indexes 1 to 7 fit.
    EXPECT_EQ(list(BuildingListRequest{.sort = static_cast<int8_t>(-c.sort)}).column(3),
              reversed(c.ascending))
        << -c.sort;
  }
  // No order: the rows as stored.
  for (int8_t sort : {0, 8, 9, -8, 127, -128})
    EXPECT_EQ(list(BuildingListRequest{.sort = sort}).column(3), (Names{"A", "B", "C"}))
        << int(sort);
}

TEST_F(Sorting, PropertyIndexesFollowTheAreaKind) {
  // b1 is stored first and holds K2 and K3 on floors "2" and "9", so index 0 (building, floor,
  // unit) gives K2, K3, K1.
  const oid_t b1 = store(Building{}), b2 = store(Building{});
  struct Seed { const char* key; oid_t building; const char* floor; int16_t area, realArea; float price, averagePrice, averageReal, rent, garden; int32_t lastUpdate; };
  // Gross and net columns agree here: area 300/200/100 and realArea 900/800/700 for K1/K2/K3 both
  // rank K3, K2, K1, and so do averagePrice and averageReal, so one list serves both area kinds.
  for (const Seed& s : {Seed{"K1", b2, "1", 300, 900, 20, 7, 3, 5, 60, 100}, Seed{"K3", b1, "9", 100, 700, 30, 5, 1, 4, 40, 300},
                        Seed{"K2", b1, "2", 200, 800, 10, 6, 2, 6, 50, 200}}) {
    Property p = makeProperty(s.building, s.price, s.area, s.realArea);
    p.key = s.key;
    p.floor = s.floor;
    p.averagePrice = s.averagePrice;
    p.averageReal = s.averageReal;
    p.rent = s.rent;
    p.garden = s.garden;
    p.lastUpdate = dbDateTime(s.lastUpdate);
    store(p);
  }
  auto keys = [&](int32_t sort, bool gross) {
    return list(PropertyListRequest{.grossArea = gross, .sort = sort}).column(2);
  };
  // Odd indexes ascend, and the even index after each descends by the same column. Example: prices
  // 20 (K1), 30 (K3), 10 (K2) give K2, K1, K3 for index 5.
  const struct { int32_t sort; Names gross; Names net; } cases[] = {
      {0, {"K2", "K3", "K1"}, {"K2", "K3", "K1"}},   // building, floor, unit
      {1, {"K1", "K2", "K3"}, {"K1", "K2", "K3"}},   // key
      {3, {"K3", "K2", "K1"}, {"K3", "K2", "K1"}},   // area / realArea
      {5, {"K2", "K1", "K3"}, {"K2", "K1", "K3"}},   // price
      {7, {"K3", "K2", "K1"}, {"K3", "K2", "K1"}},   // averagePrice / averageReal
      {9, {"K3", "K1", "K2"}, {"K3", "K1", "K2"}},   // rent
      {11, {"K3", "K2", "K1"}, {"K3", "K2", "K1"}},  // garden
      {13, {"K3", "K2", "K1"}, {"K3", "K2", "K1"}},  // latest change first
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keys(c.sort, true), c.gross) << c.sort;
    EXPECT_EQ(keys(c.sort, false), c.net) << c.sort;
    // Only 1 to 11 have a descending partner, 2 to 12.
    if (c.sort >= 1 && c.sort <= 11) {
      EXPECT_EQ(keys(c.sort + 1, true), reversed(c.gross)) << c.sort + 1;
      EXPECT_EQ(keys(c.sort + 1, false), reversed(c.net)) << c.sort + 1;
    }
  }
  // Out-of-range indexes give K3, K2, K1, the order of index 13, not the storing order K1, K3, K2.
  EXPECT_EQ(keys(-1, true), (Names{"K3", "K2", "K1"}));
  EXPECT_EQ(keys(1000, false), (Names{"K3", "K2", "K1"}));
}

// G has the smaller gross area but the larger net area, and the larger averagePrice but the
// smaller averageReal, so each result shows the flag's choice: gross sorts by area and
// averagePrice, net by realArea and averageReal.
TEST_F(Sorting, AreaKindsPickTheirAreaOrderEvenWhereTheyDisagree) {
  const oid_t b = store(Building{});
  for (auto [key, area, realArea, avg, avgReal] :
       {std::tuple{"G", 100, 900, 9.f, 1.f}, std::tuple{"N", 900, 100, 1.f, 9.f}}) {
    Property p = makeProperty(b, 1, static_cast<int16_t>(area), static_cast<int16_t>(realArea));
    p.key = key;
    p.averagePrice = avg;
    p.averageReal = avgReal;
    store(p);
  }
  auto keys = [&](int32_t sort, bool gross) {
    return list(PropertyListRequest{.grossArea = gross, .sort = sort}).column(2);
  };
  EXPECT_EQ(keys(3, true), (Names{"G", "N"}));
  EXPECT_EQ(keys(3, false), (Names{"N", "G"}));
  EXPECT_EQ(keys(7, true), (Names{"N", "G"}));
  EXPECT_EQ(keys(7, false), (Names{"G", "N"}));
}

TEST_F(Sorting, DealIndexesSortByTheDealOrItsProperty) {
  const oid_t t1 = lookup<Type>("T1"), t2 = lookup<Type>("T2"), t3 = lookup<Type>("T3");
  const oid_t d1 = lookup<District>("D1"), d2 = lookup<District>("D2"), d3 = lookup<District>("D3");
  auto building = [&](const char* name, oid_t district) {
    Building b;
    b.name = name;
    b.district = dbReference<District>(district);
    return store(b);
  };
  const oid_t bA = building("BA", d3), bB = building("BB", d1), bC = building("BC", d2);
  struct Seed { const char* agent; oid_t type; oid_t building; const char* floor; const char* unit; int16_t area, realArea; float garden, pool, price; int32_t date; };
  // X is dated 1000, Z 2000 and Y 3000, and the cases name rows by these dates. Traced: index 2
  // sorts by type, 3 by district, 4 by building name, 5 by floor, 6 by unit, 7 by area, 8 by
  // realArea, 9 by price, 11 by garden and 12 by pool.
  for (const Seed& s : {Seed{"X", t2, bC, "3", "b", 300, 100, 2, 9, 50, 1000}, Seed{"Y", t3, bA, "1", "c", 100, 200, 3, 8, 70, 3000},
                        Seed{"Z", t1, bB, "2", "a", 200, 300, 1, 7, 60, 2000}}) {
    Property p = makeProperty(s.building, 1, s.area, s.realArea);
    p.type = dbReference<Type>(s.type);
    p.floor = s.floor;
    p.unit = s.unit;
    p.garden = s.garden;
    p.pool = s.pool;
    const oid_t property = store(p);
    History h;
    h.property = dbReference<Property>(property);
    h.transDate = dbDateTime(s.date);
    h.price = s.price;
    h.agent = s.agent;
    store(h);
    // The rent copies the sale's property, date, price and agent, so one case table serves both
    // lists.
    Rent r;
    r.property = h.property;
    r.transDate = h.transDate;
    r.price = h.price;
    r.agent = s.agent;
    store(r);
  }
  auto order = [&](const char* list_, int8_t sort) {
    // The dealt range 0 to 5000 admits all three dates.
    Reply reply = list(dealKind(list_), {.dealt = {0, 5000}, .sort = sort});
    return reply.column(1);  // the dates tell the deals apart
  };
  // Index -1 ascends by date, so its negation 1 must list the newest first.
  const struct { int8_t sort; Names ascending; } cases[] = {
      {-1, {"1000", "2000", "3000"}},  // -1 is the oldest first
      {2, {"2000", "1000", "3000"}},   {3, {"2000", "1000", "3000"}}, {4, {"3000", "2000", "1000"}},
      {5, {"3000", "2000", "1000"}},   {6, {"2000", "1000", "3000"}}, {7, {"3000", "2000", "1000"}},
      {8, {"1000", "3000", "2000"}},   {9, {"1000", "2000", "3000"}}, {10, {"1000", "2000", "3000"}},
      {11, {"2000", "1000", "3000"}},  {12, {"2000", "3000", "1000"}},
  };
  for (const char* name : {"History", "Rent"}) {
    for (const auto& c : cases) {
      EXPECT_EQ(order(name, c.sort), c.ascending) << name << ' ' << int(c.sort);
      EXPECT_EQ(order(name, static_cast<int8_t>(-c.sort)), reversed(c.ascending)) << name << ' ' << -c.sort;
    }
    // These indexes give X, Y, Z, the order the deals were stored.
    for (int8_t sort : {0, 13, -13, 127})
      EXPECT_EQ(order(name, sort), (Names{"1000", "3000", "2000"})) << name << ' ' << int(sort);
  }
}

}  // namespace
}  // namespace listtest
