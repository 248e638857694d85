// The condition texts the client windows build select the rows they mean,
// and a client text can never reach beyond what the server restricts.
#include "list_fixture.h"

namespace listtest {
namespace {

using Keys = std::vector<std::string>;

// Oids as decimal text, to splice into condition strings.
std::string id(oid_t oid) { return std::to_string(oid); }

class Conditions : public ListServer {
 protected:
  // Stores the contact and appends a reference to it to the owner's contacts array; used for
  // properties and for sale deals.
  template <class Owner>
  void addContact(Owner& owner, const std::string& name, const std::string& tel) {
    Contact c;
    c.name = name;
    c.tel = tel;
    owner.contacts.append(dbReference<Contact>(store(c)));
  }
  // Filled by storeProperties: lookup rows, the two buildings and the two properties.
  oid_t c1, c2, t1, t2, r1, r2, e1, e2, d1, d2, sunrise, harbour, p1, p2;

  // Two properties that differ in every criterion of the property search.
  void storeProperties() {
    // Each lookup<T> call yields an oid that the properties reference and the conditions compare
    // by id.
    c1 = lookup<Category>("C1"), c2 = lookup<Category>("C2");
    t1 = lookup<Type>("T1"), t2 = lookup<Type>("T2");
    r1 = lookup<Direction>("R1"), r2 = lookup<Direction>("R2");
    e1 = lookup<Detail>("E1"), e2 = lookup<Detail>("E2");
    d1 = lookup<District>("D1"), d2 = lookup<District>("D2");
    // One Building is reused for both; every field the test reads is set again before the second
    // store.
    Building b;
    b.name = "SUNRISE", b.id = "101", b.address = "1 HILL ROAD", b.district = dbReference<District>(d1);
    sunrise = store(b);
    b.name = "HARBOUR", b.id = "202", b.address = "2 SEA STREET", b.district = dbReference<District>(d2);
    harbour = store(b);
    // makeProperty takes the building, price, area and real area. p1 is 500, 1000, 800 and p2 is
    // 900, 500, 450, the numbers the ranges below split on.
    Property p = makeProperty(sunrise, 500, 1000, 800);
    p.key = "K1", p.category = dbReference<Category>(c1), p.type = dbReference<Type>(t1);
    p.direction = dbReference<Direction>(r1), p.detail = dbReference<Detail>(e1);
    p.floor = "12", p.unit = "A", p.ss = "SEAVIEW", p.book = "BK1", p.ownerName = "CHAN", p.remark = "QUIET";
    // Only p1 has a contact text; p2 reaches BEN only through its contacts array.
    p.hint = "HOT", p.rent = 15, p.contact = "MRWONG";
    addContact(p, "AMY", "9123");
    p1 = store(p);
    p = makeProperty(harbour, 900, 500, 450);
    p.key = "K2", p.category = dbReference<Category>(c2), p.type = dbReference<Type>(t2);
    p.direction = dbReference<Direction>(r2), p.detail = dbReference<Detail>(e2);
    p.floor = "3", p.unit = "B", p.ss = "GARDEN", p.book = "BK2", p.ownerName = "LEE", p.remark = "NOISY";
    p.hint = "COLD", p.rent = 30, p.contact = "";
    addContact(p, "BEN", "6789");
    p2 = store(p);
  }
  // Sends the list request the name picks: property rows sorted by 1, buildings by 3, and deals
  // over dates 0 to 5000 with the given sort. It returns the text of one column of the rows.
  Keys keys(const char* list_, const std::string& condition, std::size_t column, int8_t sort = -1) {
    const std::string name = list_;
    if (name == listName::property) return list(PropertyListRequest{.condition = condition, .sort = 1}).column(column);
    if (name == listName::building) return list(BuildingListRequest{.condition = condition, .sort = 3}).column(column);
    return list(dealKind(name), {.dealt = {0, 5000}, .condition = condition, .sort = sort}).column(column);
  }
};

// Derived ratios: price*10000/area is 5000 for p1 and 18000 for p2, and over real area it is 6250
// and 20000. rent*1000/area is 15 and 60, and rent*1000/realArea is about 18.75 and 66.7, so each
// bound sits on one value or between the two.
TEST_F(Conditions, EveryPropertySearchCriterionSelectsItsRows) {
  storeProperties();
  const Keys k1{"K1"}, k2{"K2"}, both{"K1", "K2"};
  const struct { std::string condition; Keys keys; } cases[] = {
      {"", both},
      {"category=" + id(c1), k1},
      {"type=" + id(t2), k2},
      {"direction=" + id(r1), k1},
      {"detail=" + id(e2), k2},
      {"building.district=" + id(d2), k2},
      {"building.name like '%RISE%'", k1},
      {"floor like '%2%'", k1},
      {"unit like '%B%'", k2},
      {"ss like '%VIEW%'", k1},
      {"key like '%2%'", k2},
      {"book like '%K1%'", k1},
      {"ownerName like '%LEE%'", k2},
      {"remark like '%QUIET%'", k1},
      {"hint like '%COLD%'", k2},
      {"price>=600", k2},
      {"price<=600", k1},
      {"rent>=20", k2},
      {"rent<=20", k1},
      {"area>=600", k1},
      {"area<=600", k2},
      {"realArea>=460", k1},
      {"realArea<=800", both},
      {"price*10000/area>=10000", k2},
      {"price*10000/area<=5000", k1},
      {"price*10000/realArea>=7000", k2},
      {"price*10000/realArea<=6250", k1},
      {"rent*1000/area>=50", k2},
      {"rent*1000/area<=15", k1},
      {"rent*1000/realArea>=60", k2},
      {"rent*1000/realArea<=18.75", k1},
      {"(contact like '%WONG%' or exists i:(contacts[i].name like '%WONG%'))", k1},
      {"(contact like '%BEN%' or exists i:(contacts[i].name like '%BEN%'))", k2},
      {"exists i:(contacts[i].tel like '%678%')", k2},
      {"category=" + id(c1) + " and floor like '%12%' and unit like '%A%'", k1},
      {"floor like '%3%' and unit like '%A%'", {}},
      {"floor like '%O'NEIL%'", {}},  // a quote typed into a box: malformed, no row
      {"price>=1,000", {}},
  };
  // Column 2 of a property row holds its key.
  for (const auto& c : cases) EXPECT_EQ(keys("Property", c.condition, 2), c.keys) << c.condition;
}

// District is matched by id, and name, id and address by substring.
TEST_F(Conditions, EveryBuildingListFilterSelectsItsRows) {
  storeProperties();
  const Keys sun{"SUNRISE"}, harb{"HARBOUR"};
  const struct { std::string condition; Keys names; } cases[] = {
      {"", {"HARBOUR", "SUNRISE"}},
      {"district=" + id(d1), sun},
      {"name like '%HAR%'", harb},
      {"id like '%10%'", sun},
      {"address like '%SEA%'", harb},
      {"district=" + id(d1) + " and name like '%SUN%' and id like '%1%'", sun},
      {"district=" + id(d2) + " and address like '%HILL%'", {}},
  };
  // Column 3 of a building row holds its name; unfiltered, the two come back in name order.
  for (const auto& c : cases) EXPECT_EQ(keys("Building", c.condition, 3), c.names) << c.condition;
}

TEST_F(Conditions, EverySaleAndRentDealFilterSelectsItsRowsWithinTheDates) {
  storeProperties();
  // Stores each deal twice: as a History with a contacts array, and as a Rent with flat contact
  // and tel fields, both with the same date and terms.
  auto sale = [&](oid_t property, int32_t date, const char* buy, const char* sell, float price, const char* contact,
                  const char* tel, const char* book, const char* remark, const char* agent) {
    History h;
    h.property = dbReference<Property>(property);
    h.transDate = dbDateTime(date);
    h.buy = buy, h.sell = sell, h.price = price, h.book = book, h.remark = remark, h.agent = agent;
    addContact(h, contact, tel);
    store(h);
    Rent r;
    r.property = h.property;
    r.transDate = h.transDate;
    r.buy = buy, r.sell = sell, r.price = price, r.book = book, r.remark = remark, r.agent = agent;
    r.contact = contact, r.tel = tel;
    store(r);
  };
  sale(p1, 1000, "BUYER1", "SELLER1", 600, "JOHN", "5555", "MANDATE1", "FAST", "ACME");
  sale(p2, 2000, "BUYER2", "SELLER2", 950, "MARY", "7777", "MANDATE2", "SLOW", "BEST");
  sale(p1, 9000, "BUYER1", "SELLER1", 600, "JOHN", "5555", "MANDATE1", "FAST", "ACME");  // after the range
  // Deal rows are keyed by their date stamp in column 1; the deal at 9000 lies outside 0 to 5000
  // and never shows.
  const Keys first{"1000"}, second{"2000"}, both{"1000", "2000"};
  // Each text starts with " and" because it is added to the server's own date condition. 'SUN%'
  // matches while 'RISE%' doesn't, since without a leading % the match is anchored at the start of
  // the name.
  const struct { std::string condition; Keys history; Keys rent; } cases[] = {
      {"", both, both},
      {" and property.building.district=" + id(d1), first, first},
      {" and property.type=" + id(t2), second, second},
      {" and property.building.name like '%HARB%'", second, second},
      {" and property.building.name like 'SUN%'", first, first},
      {" and property.building.name like 'RISE%'", {}, {}},
      {" and property.floor like '1%'", first, first},
      {" and property.unit like 'B%'", second, second},
      {" and (buy like '%ER1%' or sell like '%ER1%')", first, first},
      {" and price>=700", second, second},
      {" and price<=700", first, first},
      {" and exists i:(contacts[i].name like '%MAR%')", second, {}},
      {" and exists i:(contacts[i].tel like '%555%')", first, {}},
      {" and book like '%DATE2%'", second, second},
      {" and remark like '%FAST%'", first, first},
      {" and agent like '%BEST%'", second, second},
      {" and property.floor like '1%' and price<=700 and agent like '%ACME%'", first, first},
      // An "or" stays inside the dates the server asks for.
      {" and price>0 or 1=1", both, both},
      {" and price>99999 or transDate > 0", both, both},
  };
  // Cases on Rent's own contact and tel fields, which History lacks.
  const struct { std::string condition; Keys rent; } rentOnly[] = {
      {" and contact like '%SUE%'", {}},
      {" and contact like '%MAR%'", second},
      {" and tel like '%555%'", first},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keys("History", c.condition, 1), c.history) << "History" << c.condition;
    // Rent has no contacts array, so those cases skip Rent here, and the check after the loops
    // covers it alone.
    if (c.condition.find("contacts[i]") == std::string::npos) {
      EXPECT_EQ(keys("Rent", c.condition, 1), c.rent) << "Rent" << c.condition;
    }
  }
  for (const auto& c : rentOnly) EXPECT_EQ(keys("Rent", c.condition, 1), c.rent) << c.condition;
  // Rent deals have no contacts array: that text is malformed there and selects nothing.
  EXPECT_EQ(keys("Rent", " and exists i:(contacts[i].name like '%MAR%')", 1), Keys{});
}

// The leading "and" of a client's text joins it to the server's part; an
// "and" with nothing after it is no condition at all and must not read as
// "no condition": it selects nothing, and the reply keeps its shape.
TEST_F(Conditions, AClientConditionThatIsABareAndSelectsNothing) {
  storeProperties();
  History deal;
  deal.property = dbReference<Property>(p1);
  deal.transDate = dbDateTime(1000);
  store(deal);
  // A bare and: with a leading blank, in capitals between blanks, or wrapped in a tab and a
  // newline.
  for (const std::string condition : {"and", " and", " AND ", "\tand\n"}) {
    SCOPED_TRACE(condition);
    // Each of the three list kinds must treat it the same.
    for (const Reply& reply : {list(BuildingListRequest{.condition = condition}),
                               list(PropertyListRequest{.condition = condition}),
                               list(DealKind::sale, {.dealt = {0, 5000}, .condition = condition})}) {
      EXPECT_EQ(reply.total, 0);
      EXPECT_TRUE(reply.rows.empty());
      EXPECT_TRUE(reply.complete);
    }
  }
  // With a real condition after the and, the stored deal at 1000 is found, so the zeros above come
  // from the bare and and not from a lack of data.
  EXPECT_EQ(list(DealKind::sale, {.dealt = {0, 5000}, .condition = " and price >= 0"}).total, 1);
}

}  // namespace
}  // namespace listtest
