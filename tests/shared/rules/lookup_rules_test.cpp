#include <string>
#include <vector>

#include "rules_database.h"
#include "shared/rules/rules.h"

namespace {

template <class T>
class LookupRules : public RulesDatabase {
 protected:
  void clearTable() {
    dbCursor<T> rows(dbCursorForUpdate);
    rows.select();
    rows.removeAllSelected();
  }

  // A row of the table that refers to `row`: a property for the four tables
  // properties name, a building for a district.
  void storeReferrer(dbReference<T> row) {
    if constexpr (std::is_same_v<T, District>) {
      Building building = named<Building>("Tower");
      building.district = row;
      this->store(building);
    } else {
      Property property{};
      property.area = 100;
      if constexpr (std::is_same_v<T, Category>) property.category = row;
      if constexpr (std::is_same_v<T, Type>) property.type = row;
      if constexpr (std::is_same_v<T, Direction>) property.direction = row;
      if constexpr (std::is_same_v<T, Detail>) property.detail = row;
      this->store(property);
    }
  }
};

using LookupTables = ::testing::Types<Category, Type, Direction, Detail, District>;
TYPED_TEST_SUITE(LookupRules, LookupTables);

// The next number after the largest stored, compared as numbers; when the id
// that sorts first as text is no such number, that id plus 1 (empty when it
// has no value).
TYPED_TEST(LookupRules, EmptyIdBecomesTheNextNumberAfterTheLargestStored) {
  struct Case {
    std::vector<std::string> stored;
    std::string generated;
  };
  std::vector<std::string> twoThousand;
  for (int id = 101; id <= 2100; ++id) twoThousand.push_back(std::to_string(id));
  std::vector<std::string> codesFirst{"999", "1000"};  // more codes than the first look takes
  for (int code = 0; code < 12; ++code) codesFirst.push_back("12A" + std::to_string(10 + code));
  const Case cases[] = {
      {{}, "101"},
      {{"101"}, "102"},
      {{"101", "102", "7"}, "103"},          // "7" sorts above "102" as text
      {{"998", "999"}, "1000"},
      {{"999", "1000"}, "1001"},             // "999" sorts first as text
      {twoThousand, "2101"},
      {{"999", "1000", "12A45"}, "1001"},    // a code that starts with digits is no number
      {codesFirst, "1001"},
      {{"999", "12345678901"}, "1000"},      // nor one past 32 bits
      {{"5", "A1"}, ""},                     // "A1" sorts first and is no number
      {{"007"}, "8"},                        // sorts first and is no number as written
      {{""}, ""},
      {{"2147483647"}, ""},                  // the next would not fit
  };
  for (const Case& c : cases) {
    this->clearTable();
    int n = 0;
    for (const std::string& id : c.stored) this->store(named<TypeParam>("row" + std::to_string(n++), id));

    TypeParam record = named<TypeParam>("new");
    const std::string stored =
        c.stored.size() > 5 ? std::to_string(c.stored.size()) + " rows" : testing::PrintToString(c.stored);
    EXPECT_TRUE(insertRule(record)) << stored;
    EXPECT_EQ(record.id, c.generated) << stored;
  }
}

TYPED_TEST(LookupRules, IdSentByTheClientIsKeptEvenWhenTaken) {
  this->store(named<TypeParam>("first", "101"));
  TypeParam record = named<TypeParam>("second", "101");
  EXPECT_TRUE(insertRule(record));
  EXPECT_EQ(record.id, "101");
}

TYPED_TEST(LookupRules, InsertRefusesANameTheTableHasByExactBytes) {
  struct Case {
    std::string stored;
    std::string candidate;
    bool allowed;
  };
  const Case cases[] = {
      {"Sea view", "Sea view", false},
      {"Sea view", "sea view", true},   // case counts
      {"Sea view", "Sea view ", true},  // blanks count
      {"O'Brien", "O'Brien", false},
      {"O'Brien", "O", true},
      {"a", "x' or name <> '", true},   // no condition of its own
      {"x' or name <> '", "x' or name <> '", false},
      {big5("許"), big5("許"), false},  // second byte is a backslash
      {big5("許"), big5("功"), true},
      {big5("許功"), big5("許功"), false},
      {big5("許"), big5("許") + "'", true},
      {big5("功'"), big5("功'"), false},
  };
  for (const Case& c : cases) {
    this->clearTable();
    this->store(named<TypeParam>(c.stored, "101"));
    TypeParam record = named<TypeParam>(c.candidate);
    EXPECT_EQ(insertRule(record), c.allowed) << big5ToUtf8(c.stored) << " / " << big5ToUtf8(c.candidate);
  }
}

TYPED_TEST(LookupRules, UpdateRefusesOnlyAnotherRowsName) {
  const std::string quoted = big5("許") + "'s";
  dbReference<TypeParam> mine = this->store(named<TypeParam>(quoted, "101"));
  dbReference<TypeParam> other = this->store(named<TypeParam>("Other", "102"));

  TypeParam record = this->fetch(mine);
  EXPECT_TRUE(updateRule(record, mine)) << "keeping its own name";
  record.name = "Fresh";
  EXPECT_TRUE(updateRule(record, mine));
  record.name = "Other";
  EXPECT_FALSE(updateRule(record, mine));

  // The oid in the record may come from the request: pretending to be the
  // other row must not let this row take its name.
  record.oid = other.getOid();
  EXPECT_FALSE(updateRule(record, mine));
}

TYPED_TEST(LookupRules, DeleteRefusedWhileAnotherRowRefersToIt) {
  dbReference<TypeParam> used = this->store(named<TypeParam>("Used", "101"));
  dbReference<TypeParam> unused = this->store(named<TypeParam>("Unused", "102"));
  this->storeReferrer(used);

  EXPECT_FALSE(deleteRule(this->fetch(used), used));
  EXPECT_TRUE(deleteRule(this->fetch(unused), unused));
}

TEST_F(RulesDatabase, TheSameNameInAnotherLookupTableIsAllowed) {
  store(named<Category>("Shared", "101"));
  Type type = named<Type>("Shared");
  EXPECT_TRUE(checkInsertType(type));
  EXPECT_EQ(type.id, "101");
}

}  // namespace
