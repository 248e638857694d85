// Condition texts against a small fixture: the rows each selects, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "fixture.h"

namespace {

class QueryTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    auto central = db.insert(TDistrict{big5("中環"), 0});
    auto wanchai = db.insert(TDistrict{big5("灣仔"), 0});
    auto hui = db.insert(TBuilding{big5("許氏大廈"), central, 1980});
    auto harbour = db.insert(TBuilding{"Harbour View", wanchai, 1999});
    auto kung = db.insert(TBuilding{big5("功德樓"), dbReference<TDistrict>(), 1970});
    auto chan = db.insert(TContact{big5("陳大文"), "9123"});
    auto mary = db.insert(TContact{"Mary", "2800"});
    auto mrHui = db.insert(TContact{big5("許先生"), "5555"});
    addProperty(hui, {chan, mary}, "10", 500, 600, 1000, "Sea view", "A1");
    addProperty(harbour, {mrHui}, "3", 0, 300, 2000, "sea VIEW", "b2");
    addProperty(kung, {}, "10", 1000, 900, 3000, big5("功能亡"), "C3");
    addProperty({}, {mary}, "G", 250, 250, -1, "it's", "a1");
    db.commit();
  }

  void addProperty(dbReference<TBuilding> building, std::vector<dbReference<TContact>> contacts, const char* floor,
                   int16_t area, float price, int32_t date, const std::string& remark, const char* key) {
    TProperty p;
    p.building = building;
    for (auto c : contacts) p.contacts.append(c);
    p.floor = floor;
    p.area = area;
    p.price = price;
    p.createDate = dbDateTime(date);
    p.remark = remark;
    p.key = key;
    auto ref = db.insert(p);
    p.oid = ref.getOid();  // the handlers keep a copy of the row's oid
    db.update(ref, p);
    oids[key] = ref.getOid();
  }

  // The keys of the selected properties, in selection order.
  std::vector<std::string> keys(const dbQuery& query) {
    dbCursor<TProperty> cursor;
    std::vector<std::string> result;
    if (cursor.select(query) == 0) return result;
    do result.push_back(cursor->key);
    while (cursor.next());
    return result;
  }

  std::map<std::string, oid_t> oids;
};

using Keys = std::vector<std::string>;

struct Case {
  std::string condition;
  Keys selected;
};

TEST_F(QueryTest, ConditionTextsSelectTheirRowsInOrder) {
  const std::vector<Case> cases = {
      {"", {"A1", "b2", "C3", "a1"}},
      {"area = 500", {"A1"}},
      {"area <> 500", {"b2", "C3", "a1"}},
      {"price >= 300 and price < 900", {"A1", "b2"}},
      {"price between 250 and 300", {"b2", "a1"}},
      {"not price between 250 and 300", {"A1", "C3"}},
      {"price not between 250 and 300", {"A1", "C3"}},
      {"area > 300 or key = 'a1'", {"A1", "C3", "a1"}},
      {"(area > 300 or key = 'a1') and not (price = 900)", {"A1", "a1"}},
      {"remark = 'Sea view'", {"A1"}},
      {"remark like '%view%'", {"A1"}},
      {"remark like '%VIEW'", {"b2"}},
      {"remark = 'it''s'", {"a1"}},
      {"key like '_1'", {"A1", "a1"}},
      // references: one and two levels; a path through no row matches nothing
      {"building.name = '" + big5("許氏大廈") + "'", {"A1"}},
      {"building.district.name = '" + big5("中環") + "'", {"A1"}},
      {"building.district.name like '%'", {"A1", "b2"}},
      {"building.year < 1990", {"A1", "C3"}},
      {"building = null", {"a1"}},
      {"building.district = null", {"C3"}},
      // Big5: a trail byte 0x5C or 0x5F belongs to its character
      {"building.name like '%" + big5("功") + "%'", {"C3"}},
      {"building.name like '_" + big5("氏") + "%'", {"A1"}},
      {"remark like '%\\%'", {}},
      {"remark like '%" + big5("于") + "%'", {}},
      {"remark like '%" + big5("亡") + "'", {"C3"}},
      // dates: the stamp, and the date itself
      {"createDate.stamp between 1500 and 3000", {"b2", "C3"}},
      {"createDate > 1500", {"b2", "C3"}},
      {"createDate = null", {"a1"}},
      // arithmetic; an area of 0 divides by zero and selects nothing
      {"price*10000/area >= 10000", {"A1", "a1"}},
      {"price*10000/area < 100000", {"A1", "C3", "a1"}},
      {"area + 1 = 501", {"A1"}},
      {"-area < -900", {"C3"}},
      {"price - 2 * 100 = 100", {"b2"}},
      {"area / 2 = 250.0", {"A1"}},
      // arrays of references
      {"exists i:(contacts[i].name like '%Mary%')", {"A1", "a1"}},
      {"exists i:(contacts[i].tel = '5555')", {"b2"}},
      {"(remark like '%it%' or exists i:(contacts[i].name like '" + big5("許") + "%'))", {"b2", "a1"}},
      {"not exists i:(contacts[i].name like '%')", {"C3"}},
      {"exists i:(contacts[i].name = 'Mary' and contacts[i].tel = '2800') and area < 300", {"a1"}},
      // order by
      {"order by key", {"A1", "C3", "a1", "b2"}},
      {"order by key desc", {"b2", "a1", "C3", "A1"}},
      {"order by floor, price desc", {"C3", "A1", "b2", "a1"}},
      {"order by floor asc, price asc", {"A1", "C3", "b2", "a1"}},
      {"order by building.name", {"a1", "b2", "C3", "A1"}},
      {"order by building.district.name desc, key", {"b2", "A1", "C3", "a1"}},
      {"area > 0 order by area desc", {"C3", "A1", "a1"}},
      {"order by createDate", {"a1", "A1", "b2", "C3"}},
      {"price > 0 order by createDate.stamp desc", {"C3", "b2", "A1", "a1"}},
      {"floor = '10' order by oid desc", {"C3", "A1"}},
      {"order by length(floor) desc, key", {"A1", "C3", "a1", "b2"}},
      {"order by length(remark), key", {"a1", "C3", "A1", "b2"}},  // bytes: Big5 counts two a character
      // order by a column the condition bounds: ties still follow the last key
      {"price between 250 and 1000 order by price desc", {"C3", "A1", "b2", "a1"}},
      {"price >= 300 and key <> 'x' order by price", {"b2", "A1", "C3"}},
      {"floor = '10' order by floor desc", {"C3", "A1"}},
      {"floor = '10' order by floor, price desc", {"C3", "A1"}},
      // malformed texts select nothing
      {"remark = 'abc", {}},
      {"nosuch = 1", {}},
      {"password = 'x'", {}},
      {"key = 'A1' order by key junk", {}},
      {"(area = 1", {}},
      {"area = ", {}},
      {"building.nosuch = 1", {}},
      {"remark like 5", {}},
      {"remark = 5", {}},
      {"area", {}},
      {"contacts = 1", {}},
      {"exists i:(contacts[j].name = 'x')", {}},
      {"order by", {}},
      {"order by length(area)", {}},
      {"order by length(floor", {}},
      {"area = 1 ; drop table TProperty", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(keys(dbQuery(c.condition)), c.selected);
  }
}

TEST_F(QueryTest, MalformedConditionWritesOneLineAndRaisesNothing) {
  for (const char* text : {"remark = 'abc\nnext line", "key = 1 order by key x", "createEmployee.password = ''"}) {
    testing::internal::CaptureStderr();
    dbCursor<TProperty> cursor;
    EXPECT_EQ(cursor.select(dbQuery(text)), 0);
    EXPECT_TRUE(cursor.isEmpty());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(cursor.compiledSql(dbQuery(text)), "");
  }
}

// Texts too deep or too long for the compiler's stack or SQLite's parser are
// refused like malformed ones, quickly; nesting well within the limits works.
TEST_F(QueryTest, DeepOrLongConditionsAreRefusedWithOneLine) {
  auto repeat = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::vector<Case> cases = {
      {repeat("(", 100000) + "area = 500" + repeat(")", 100000), {}},
      {repeat("not ", 100001) + "area = 500", {}},
      {repeat("-", 100001) + "area < -400", {}},
      {repeat("exists i:(", 20000) + "contacts[i].tel = '5555'" + repeat(")", 20000), {}},
      {"area = 500" + repeat(" or area = 500", 200000), {}},
      {"area = 500" + repeat(" or area = 500", 150), {}},
      {"area " + repeat("+ 0 ", 150) + "= 500", {}},
      {repeat("(", 40) + "area = 500" + repeat(")", 40), {"A1"}},
      {repeat("not ", 20) + "area = 500", {"A1"}},
      {"area = 500" + repeat(" or area = 1", 40), {"A1"}},
      // A text literal beyond 1024 bytes is malformed; one of 1024 is not.
      {"remark like '" + repeat("x", 1025) + "'", {}},
      {"area = 500 or remark = '" + repeat("x", 1024) + "'", {"A1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition.substr(0, 60));
    testing::internal::CaptureStderr();
    std::vector<std::string> selected;
    EXPECT_NO_THROW(selected = keys(dbQuery(c.condition)));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.selected.empty() ? 1 : 0) << err.substr(0, 200);
    EXPECT_LT(err.size(), 1000u);
  }
}

TEST_F(QueryTest, BoundValuesAndConjunctsThatCannotWidenEachOther) {
  dbQuery byParams;
  byParams.add("key = ").bind("A1").add("or oid = ").bind(oids["C3"]);
  EXPECT_EQ(keys(byParams), (Keys{"A1", "C3"}));

  // A quote in a bound value is only a character.
  dbQuery quoted;
  quoted.add("remark = ").bind("it's");
  EXPECT_EQ(keys(quoted), (Keys{"a1"}));

  dbQuery range;
  range.add("createDate.stamp between").bind(int32_t{1000}).add("and").bind(int32_t{2000});
  EXPECT_EQ(keys(range), (Keys{"A1", "b2"}));

  dbQuery real;
  real.add("price > ").bind(599.5);
  EXPECT_EQ(keys(real), (Keys{"A1", "C3"}));

  // The server restricts to area > 0; the client's "or" stays inside its own conjunct.
  dbQuery restricted("area > 0");
  restricted.andAlso("key = 'b2' or 1 = 1");
  EXPECT_EQ(keys(restricted), (Keys{"A1", "C3", "a1"}));

  dbQuery ordered("area > 0");
  ordered.andAlso("").orderBy("price desc");
  EXPECT_EQ(keys(ordered), (Keys{"C3", "A1", "a1"}));

  dbQuery twoOrders("order by floor");
  twoOrders.orderBy("key desc");
  EXPECT_EQ(keys(twoOrders), (Keys{"C3", "A1", "b2", "a1"}));

  // A bound text against a number field is refused like a malformed text.
  dbQuery mismatch;
  mismatch.add("area = ").bind("500");
  testing::internal::CaptureStderr();
  EXPECT_EQ(keys(mismatch), Keys{});
  testing::internal::GetCapturedStderr();
}

// Ordering by a column the condition bounds (in an and-chain, by values) is
// left to the planner, so one index serves both; any other ordering of a
// condition's rows is kept out of the indexes, so no order index is walked
// over the whole table to find a few rows.
TEST_F(QueryTest, OrderIndexIsOfferedOnlyWhenTheConditionBoundsTheFirstKey) {
  dbCursor<TProperty> cursor;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"price between 1 and 2 order by price desc", "ORDER BY t0.\"price\" DESC, t0.\"_oid\" DESC"},
      {"area > 0 and price <= 2 order by price", "ORDER BY t0.\"price\" ASC, t0.\"_oid\""},
      {"(price = 2) order by price, area", "ORDER BY t0.\"price\" ASC, t0.\"area\" ASC, t0.\"_oid\""},
      {"price > 1 or area > 1 order by price", "ORDER BY +t0.\"price\" ASC, t0.\"_oid\""},
      {"not price between 1 and 2 order by price", "ORDER BY +t0.\"price\" ASC, t0.\"_oid\""},
      {"price <> 1 order by price", "ORDER BY +t0.\"price\" ASC, t0.\"_oid\""},
      {"price > area order by price", "ORDER BY +t0.\"price\" ASC, t0.\"_oid\""},
      {"area > 1 order by price", "ORDER BY +t0.\"price\" ASC, t0.\"_oid\""},
      {"building.year > 1 order by building.year", "ORDER BY +t1.\"year\" ASC, t0.\"_oid\""},
      {"exists i:(contacts[i].name = 'x' and price > 1) order by price", "ORDER BY +t0.\"price\" ASC"},
  };
  for (const auto& [condition, order] : cases) {
    SCOPED_TRACE(condition);
    EXPECT_NE(cursor.compiledSql(dbQuery(condition)).find(order), std::string::npos)
        << cursor.compiledSql(dbQuery(condition));
  }
}

// A condition on the elements alone is compiled to "oid IN (owners of
// matching elements)", tested once; one that also reads the property stays a
// correlated EXISTS. Adding "key = key" (always true) forces the correlated
// form, so each condition is checked against it, with and without "not", on
// rows that include a contact reference naming no row.
TEST_F(QueryTest, ExistsOnElementsAloneSelectsWhatTheCorrelatedFormSelects) {
  auto gone = db.insert(TContact{"Gone", "0000"});
  db.remove(gone);
  addProperty({}, {gone}, "1", 100, 100, -1, "dangling", "D4");
  auto mary = dbReference<TContact>();
  {
    dbCursor<TContact> contacts;
    contacts.select(dbQuery("name = 'Mary'"));
    mary = contacts.currentId();
  }
  addProperty({}, {gone, mary}, "1", 100, 100, -1, "dangling and Mary", "E5");
  db.commit();

  const std::vector<std::string> elementConditions = {
      "contacts[i].name like '%Mary%'",
      "contacts[i].tel = '5555'",
      "contacts[i].name like '%'",
      "not (contacts[i].name like '%a%')",
      "contacts[i].name = 'Mary' and contacts[i].tel = '2800'",
      "contacts[i].name = 'Mary' or contacts[i].tel = '9123'",
      "contacts[i] = null",
      "contacts[i].name like '" + big5("許") + "%'",
  };
  dbCursor<TProperty> cursor;
  for (const auto& element : elementConditions) {
    for (const std::string negation : {"", "not "}) {
      const std::string own = negation + "exists i:(" + element + ")";
      const std::string correlated = negation + "exists i:((" + element + ") and key = key)";
      SCOPED_TRACE(own);
      EXPECT_NE(cursor.compiledSql(dbQuery(own)).find("t0.\"_oid\" IN (SELECT e1.\"owner\""), std::string::npos);
      EXPECT_NE(cursor.compiledSql(dbQuery(correlated)).find("EXISTS (SELECT 1"), std::string::npos);
      EXPECT_EQ(keys(dbQuery(own)), keys(dbQuery(correlated)));
    }
  }
  // Several exists, nested ones and exists under not or or, each against
  // the same text with every exists forced to the correlated form.
  const std::vector<std::pair<std::string, std::string>> combined = {
      {"exists i:(contacts[i].name = 'Mary') and exists j:(contacts[j] = null)",
       "exists i:(contacts[i].name = 'Mary' and key = key) and exists j:(contacts[j] = null and key = key)"},
      {"exists i:(contacts[i].name = 'Mary') or not exists j:(contacts[j].tel = '5555')",
       "exists i:(contacts[i].name = 'Mary' and key = key) or not exists j:(contacts[j].tel = '5555' and key = key)"},
      {"not (exists i:(contacts[i].tel = '9123') or exists i:(contacts[i] = null)) and area > 0",
       "not (exists i:(contacts[i].tel = '9123' and key = key) or exists i:(contacts[i] = null and key = key)) and "
       "area > 0"},
      {"exists i:(contacts[i].name = 'Mary' and exists j:(contacts[j] = null))",
       "exists i:(contacts[i].name = 'Mary' and key = key and exists j:(contacts[j] = null and key = key))"},
      {"not exists i:(contacts[i].name like '%a%' and not exists j:(contacts[j] = null))",
       "not exists i:(contacts[i].name like '%a%' and key = key and not exists j:(contacts[j] = null and key = key))"},
  };
  for (const auto& [own, correlated] : combined) {
    SCOPED_TRACE(own);
    EXPECT_NE(cursor.compiledSql(dbQuery(own)).find(" IN (SELECT"), std::string::npos);
    EXPECT_EQ(cursor.compiledSql(dbQuery(correlated)).find(" IN (SELECT"), std::string::npos);
    EXPECT_EQ(keys(dbQuery(own)), keys(dbQuery(correlated)));
  }
  // Conditions reading the property inside the exists, and their rows.
  const std::vector<Case> correlatedCases = {
      {"exists i:(contacts[i].tel = floor)", {}},
      {"exists i:(contacts[i].name like '%a%' and area < 300)", {"a1", "E5"}},
      {"exists i:(contacts[i].name = 'Mary' and building.name like '%" + big5("許") + "%')", {"A1"}},
      {"not exists i:(contacts[i].name <> remark)", {"C3", "D4"}},
  };
  for (const auto& c : correlatedCases) {
    SCOPED_TRACE(c.condition);
    EXPECT_NE(cursor.compiledSql(dbQuery(c.condition)).find("EXISTS (SELECT 1"), std::string::npos);
    EXPECT_EQ(keys(dbQuery(c.condition)), c.selected);
  }
  EXPECT_EQ(cursor.compiledSql(dbQuery("exists i:(contacts[i].tel like '%1%')")).find("%1%"), std::string::npos)
      << "values are bound, never pasted";
}

}  // namespace
