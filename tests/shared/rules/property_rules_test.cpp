/*
 * Checks the property rules. The insert and update checks fill in the price per square foot for
 * gross and net area, a zero gross area is refused, and a second property for the same building,
 * floor and unit is refused on insert only. Deleting a property must also take away its contacts,
 * events and deals, with their own contacts and events. The fixture stores one district and a
 * building named Tower before each test, and flat builds an unstored property in a building.
 */
#include <cmath>
#include <limits>
#include <string>

#include "rules_database.h"
#include "shared/rules/rules.h"

namespace {

class PropertyRules : public RulesDatabase {
 protected:
  // A fatal failure in the base SetUp means there is no usable database, so the method returns
  // before storing the district and building.
  void SetUp() override {
    RulesDatabase::SetUp();
    if (HasFatalFailure()) return;
    district_ = store(named<District>("North", "101"));
    tower = storeBuilding("Tower");
  }

  dbReference<Building> storeBuilding(std::string name) {
    Building building = named<Building>(std::move(name));
    building.district = district_;
    return store(building);
  }

  // The defaults give averages of 250 / 500 = 0.5 and 250 / 400 = 0.625, the first row of the
  // averages table.
  static Property flat(dbReference<Building> building, std::string floor, std::string unit) {
    Property property{};
    property.building = building;
    property.floor = std::move(floor);
    property.unit = std::move(unit);
    property.area = 500;
    property.realArea = 400;
    property.price = 250;
    return property;
  }

  dbReference<Building> tower;

 private:
  dbReference<District> district_;
};

// Each average is price over area, or 0 when that area is zero or negative or the price is
// infinite. For example, price 250 with net area -4 gives averageReal 0. Both checks are run on
// the same input and must set the same values.
TEST_F(PropertyRules, AveragesAreThePricePerSquareFootOrZero) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float price;
    int16_t area, realArea;
    float averagePrice, averageReal;
  };
  const Case cases[] = {
      {250, 500, 400, 0.5f, 0.625f},
      {250, 500, 0, 0.5f, 0},    // no net area: no average, not infinity
      {0, 500, 0, 0, 0},         // not NaN either
      {250, 500, -4, 0.5f, 0},
      {250, -10, 400, 0, 0.625f},  // a negative gross area is let through
      {inf, 500, 400, 0, 0},
  };
  for (const Case& c : cases) {
    Property inserted = flat(tower, "1", "A");
    inserted.price = c.price;
    inserted.area = c.area;
    inserted.realArea = c.realArea;
    Property updated = inserted;

    EXPECT_TRUE(checkInsertProperty(inserted));
    EXPECT_TRUE(checkUpdateProperty(updated));
    for (const Property& p : {inserted, updated}) {
      EXPECT_EQ(p.averagePrice, c.averagePrice) << c.price << " " << c.area;
      EXPECT_EQ(p.averageReal, c.averageReal) << c.price << " " << c.realArea;
    }
  }
}

// A gross area of 0 is refused by the insert check and by the update check of a stored row.
TEST_F(PropertyRules, AZeroGrossAreaIsRefused) {
  Property fresh = flat(tower, "1", "A");
  fresh.area = 0;
  EXPECT_FALSE(checkInsertProperty(fresh));

  dbReference<Property> row = store(flat(tower, "1", "A"));
  Property changed = fetch(row);
  changed.area = 0;
  EXPECT_FALSE(checkUpdateProperty(changed));
}

// Floor and unit are matched byte for byte in the same building: "03" and lower-case "a" are not
// "3" and "A", and a flat with the same floor and unit in Harbour is allowed. A quote in the unit,
// or a floor shaped like a condition, is compared as plain text. Moving a stored row onto a taken
// flat still passes the update check.
TEST_F(PropertyRules, ASecondPropertyForTheSameFlatIsRefusedOnInsertOnly) {
  dbReference<Building> harbour = storeBuilding("Harbour");
  store(flat(tower, "3", "A"));
  store(flat(tower, big5("許"), "O'"));
  dbReference<Property> other = store(flat(tower, "5", "B"));

  struct Case {
    dbReference<Building> building;
    std::string floor, unit;
    bool allowed;
  };
  const Case cases[] = {
      {tower, "3", "A", false},
      {tower, "03", "A", true},
      {tower, "3", "a", true},
      {harbour, "3", "A", true},
      {tower, big5("許"), "O'", false},
      {tower, big5("功"), "O'", true},
      {tower, "3' or floor <> '", "A", true},
  };
  for (const Case& c : cases) {
    Property fresh = flat(c.building, c.floor, c.unit);
    EXPECT_EQ(checkInsertProperty(fresh), c.allowed) << big5ToUtf8(c.floor) << "/" << c.unit;
  }

  Property moved = fetch(other);
  moved.floor = "3";
  moved.unit = "A";
  EXPECT_TRUE(checkUpdateProperty(moved));
}

// A property with everything that can hang off it, and a neighbour whose
// dependants must survive its deletion.
class PropertyDeletion : public PropertyRules {
 protected:
  // Contacts and events are stored with storePlain and are referenced only from the property and
  // deal arrays.
  dbReference<Contact> contact(const char* name) {
    Contact c{};
    c.name = name;
    return storePlain(c);
  }
  dbReference<Event> event(const char* text) {
    Event e{};
    e.description = text;
    return storePlain(e);
  }

  // Each call stores 4 contacts and 6 events: 2 contacts and 3 events on the property, 2 contacts
  // and 1 event on one sale deal, and 1 event on each of two rent deals.
  dbReference<Property> storeWithDependants(std::string floor) {
    Property property = flat(tower, std::move(floor), "A");
    property.contacts.append(contact("owner"));
    property.contacts.append(contact("agent"));
    for (const char* text : {"viewed", "offered", "priced"}) property.events.append(event(text));
    dbReference<Property> row = store(property);

    History sale{};
    sale.property = row;
    sale.contacts.append(contact("buyer"));
    sale.contacts.append(contact("seller"));
    sale.events.append(event("signed"));
    store(sale);
    for (const char* text : {"let", "renewed"}) {
      Rent rent{};
      rent.property = row;
      rent.events.append(event(text));
      store(rent);
    }
    return row;
  }
};

// Counts are taken after the neighbour is stored, so they must be back to those numbers once the
// doomed property is checked and removed. That means all 4 contacts, 6 events, 1 sale and 2 rents
// that belong to it are gone, and every contact and event the neighbour names still exists.
TEST_F(PropertyDeletion, RemovesContactsEventsAndDealsWithTheirOwnDependants) {
  dbReference<Property> neighbour = storeWithDependants("1");
  const int contacts = rowCount<Contact>(), events = rowCount<Event>();
  const int sales = rowCount<History>(), rents = rowCount<Rent>();

  dbReference<Property> doomed = storeWithDependants("2");
  Property stored = fetch(doomed);
  ASSERT_TRUE(checkDeleteProperty(stored, doomed));
  db_.remove(doomed);

  EXPECT_EQ(rowCount<Contact>(), contacts);
  EXPECT_EQ(rowCount<Event>(), events);
  EXPECT_EQ(rowCount<History>(), sales);
  EXPECT_EQ(rowCount<Rent>(), rents);
  Property kept = fetch(neighbour);
  for (const auto& c : kept.contacts) EXPECT_TRUE(exists(c));
  for (const auto& e : kept.events) EXPECT_TRUE(exists(e));
}

// The property names a contact twice, once after it was removed, plus a null contact and an event
// oid that was never stored, and the sale names missing rows too. The check must still pass, and
// afterwards no rows of any of the four kinds are left.
TEST_F(PropertyDeletion, ReferencesToMissingRowsDoNotStopTheDeletion) {
  dbReference<Property> row = storeWithDependants("2");
  Property stored = fetch(row);
  dbReference<Contact> gone = stored.contacts[0];
  db_.remove(gone);
  stored.contacts.append(gone);                  // named twice, once already gone
  stored.contacts.append(dbReference<Contact>());  // null
  stored.events.append(dbReference<Event>(999999));
  db_.update(row, stored);

  History sale{};
  sale.property = row;
  sale.contacts.append(gone);
  sale.events.append(dbReference<Event>(999998));
  store(sale);

  ASSERT_TRUE(checkDeleteProperty(fetch(row), row));
  db_.remove(row);
  EXPECT_EQ(rowCount<Contact>(), 0);
  EXPECT_EQ(rowCount<Event>(), 0);
  EXPECT_EQ(rowCount<History>(), 0);
  EXPECT_EQ(rowCount<Rent>(), 0);
}

// With nothing hanging off it, the check passes and the property row is still there afterwards.
TEST_F(PropertyDeletion, APropertyWithoutDependantsIsJustAllowed) {
  dbReference<Property> row = store(flat(tower, "1", "A"));
  EXPECT_TRUE(checkDeleteProperty(fetch(row), row));
  EXPECT_TRUE(exists(row));  // the handler removes the property itself
}

}  // namespace
