/*
 * Checks the building rules against a test database from RulesDatabase. A building must name a
 * district that still exists, is given an id from its own numbering when it has none, must carry a
 * name no other building has, and cannot be deleted while a property points at it. Each test
 * stores rows with the fixture's named, store and fetch helpers, then calls checkInsertBuilding,
 * checkUpdateBuilding or checkDeleteBuilding on a record or reference and compares the yes or no.
 */
#include <string>

#include "rules_database.h"
#include "shared/rules/rules.h"

namespace {

class BuildingRules : public RulesDatabase {
 protected:
  // The id defaults to empty so that checkInsertBuilding has to fill it in; tests that store a
  // building directly pass an id, since store does not run the rule.
  Building buildingIn(dbReference<District> district, std::string name, std::string id = {}) {
    Building building = named<Building>(std::move(name), std::move(id));
    building.district = district;
    return building;
  }
};

// Three districts are tried: one that exists, a null reference and one that was stored and then
// removed. The same table drives both the insert check and the update check of a stored building,
// so the two rules must agree.
TEST_F(BuildingRules, ABuildingMustLieInADistrictThatExists) {
  dbReference<District> kept = store(named<District>("Kept", "101"));
  dbReference<District> removed = store(named<District>("Removed", "102"));
  db_.remove(removed);

  struct Case {
    dbReference<District> district;
    bool allowed;
  };
  const Case cases[] = {{kept, true}, {{}, false}, {removed, false}};
  for (const Case& c : cases) {
    Building fresh = buildingIn(c.district, "Tower");
    EXPECT_EQ(checkInsertBuilding(fresh), c.allowed) << c.district.getOid();
  }

  dbReference<Building> row = store(buildingIn(kept, "Tower", "101"));
  for (const Case& c : cases) {
    Building changed = fetch(row);
    changed.district = c.district;
    EXPECT_EQ(checkUpdateBuilding(changed, row), c.allowed) << c.district.getOid();
  }
}

// The district's id is 105, yet the first building gets 101 and the next 102. A name already taken
// is refused on insert and on update, even when the record's oid names the row that owns it, while
// a row keeping its own name passes.
TEST_F(BuildingRules, BuildingsHaveTheirOwnIdsAndUniqueNames) {
  dbReference<District> district = store(named<District>("North", "105"));

  Building first = buildingIn(district, big5("許氏大廈"));
  ASSERT_TRUE(checkInsertBuilding(first));
  EXPECT_EQ(first.id, "101");  // not following the district's ids
  dbReference<Building> row = store(first);

  Building second = buildingIn(district, "Harbour");
  ASSERT_TRUE(checkInsertBuilding(second));
  EXPECT_EQ(second.id, "102");
  dbReference<Building> other = store(second);

  Building again = buildingIn(district, big5("許氏大廈"));
  EXPECT_FALSE(checkInsertBuilding(again));

  Building renamed = fetch(other);
  renamed.name = big5("許氏大廈");
  renamed.oid = row.getOid();
  EXPECT_FALSE(checkUpdateBuilding(renamed, other));
  EXPECT_TRUE(checkUpdateBuilding(fetch(row), row));
}

// 2,000 buildings numbered by the rule each get a number of their own, so the
// building list's filter on 1000 finds one building.
TEST_F(BuildingRules, TwoThousandBuildingsEachGetTheirOwnNumber) {
  // Ids run from 101 to 2100, and the only one containing 1000 is 1000 itself, given to building
  // 1000 - 101 = 899.
  dbReference<District> district = store(named<District>("North", "101"));
  for (int i = 0; i < 2000; ++i) {
    Building building = buildingIn(district, "Tower " + std::to_string(i));
    ASSERT_TRUE(checkInsertBuilding(building));
    ASSERT_EQ(building.id, std::to_string(101 + i));
    store(building);
  }
  dbCursor<Building> numbered;
  EXPECT_EQ(numbered.select(dbQuery("id like '%1000%'")), 1);
  EXPECT_EQ(numbered->name, "Tower 899");
}

// Only the building that a stored property points at is kept; the other, with the same district,
// may be deleted.
TEST_F(BuildingRules, DeleteRefusedWhileAPropertyIsInTheBuilding) {
  dbReference<District> district = store(named<District>("North", "101"));
  dbReference<Building> used = store(buildingIn(district, "Used", "101"));
  dbReference<Building> empty = store(buildingIn(district, "Empty", "102"));
  Property property{};
  property.area = 500;
  property.building = used;
  store(property);

  EXPECT_FALSE(checkDeleteBuilding(used));
  EXPECT_TRUE(checkDeleteBuilding(empty));
}

}  // namespace
