// Sale and rent deals inserted on a property over loopback: what the
// converting forms move and reset, and that the adding forms only stamp.
#include "insert_requests.h"
#include "platform/big5.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace records_test {
namespace {

// Fixture for the deal commands: it seeds one listed property, builds a sale or rent deal against
// it and sends each insert as the admin.
class InsertDealCommand : public RecordCommands {
 protected:
  // A property with every owner field filled, two contacts and three events.
  oid_t listedProperty() {
    // Deals sent with version 9 succeed and leave this property at 10, while 8 is refused as
    // stale, so it starts at version 9.
    Property p = sampleProperty("1", 9);
    // Every text field holds a value so the tests can tell which ones a deal clears from which it
    // keeps.
    p.remark = "remark";
    p.key = "key";
    p.book = "book";
    p.checkDate = "2023-01-01";
    p.check_id = "C1";
    p.ownerAddress = "addr";
    p.ownerCompany = "co";
    p.contact = "contact";
    p.ownerName = big5("業主");
    p.price = 800;
    p.averagePrice = 0.8f;  // as the rules stored them with the price
    p.averageReal = 1.0f;
    p.rent = 20;
    p.hint = "hint";
    // Two contacts and three events give the converting sale something to move; the sale test
    // checks these same counts survive, so the rows are moved and not copied.
    return seed->addWith(p, {sampleContact("A", "1"), sampleContact("B", "2")},
                         {sampleEvent(30, 0, "3"), sampleEvent(20, 0, "2"), sampleEvent(10, 0, "1")});
  }
  History saleDeal(oid_t property) {
    History h;
    h.property = dbReference<Property>(property);
    h.createEmployee = dbReference<Employee>(adminOid());
    h.transDate = dbDateTime(777);
    // A converting sale writes this buyer into the property's ownerName.
    h.buy = big5("新業主");
    h.price = 750;
    return h;
  }
  Rent rentDeal(oid_t property) {
    Rent r;
    r.property = dbReference<Property>(property);
    r.transDate = dbDateTime(888);
    r.buy = big5("租客");
    r.price = 18;
    return r;
  }
  // Writes the table name, then the version byte the property must currently have, then the deal,
  // and returns the reply: a new oid above zero, -3 for a stale version, -2 for a missing
  // property, or noReply.
  template <class Deal>
  int32_t insertDeal(const char* table, uint8_t version, const Deal& deal) {
    WWWconnection& out = insertRequest(admin(), table);
    out.writeUInt8(version);
    writeRecord(deal, out);
    return insertReply(admin());
  }
  // The property's stamp moved on and nothing else changed.
  void expectOnlyStamped(const Property& before, const Property& after) {
    // The cast wraps the expected version as the uint8 field does, so 255 would expect 0 rather
    // than 256.
    EXPECT_EQ(after.version, static_cast<uint8_t>(before.version + 1));
    EXPECT_EQ(after.updateEmployee.getOid(), adminOid());
    EXPECT_GE(after.lastUpdate.stamp, before.lastUpdate.stamp);
    // Restoring the three stamp fields on a copy leaves only content fields to compare with the
    // earlier state.
    Property unstamped = after;
    unstamped.version = before.version;
    unstamped.updateEmployee = before.updateEmployee;
    unstamped.lastUpdate = before.lastUpdate;
    EXPECT_EQ(unstamped.contacts, before.contacts);
    EXPECT_EQ(unstamped.events, before.events);
    EXPECT_EQ(unstamped.remark, before.remark);
    EXPECT_EQ(unstamped.key, before.key);
    EXPECT_EQ(unstamped.book, before.book);
    EXPECT_EQ(unstamped.ownerName, before.ownerName);
    EXPECT_EQ(unstamped.price, before.price);
    EXPECT_EQ(unstamped.rent, before.rent);
  }
};

TEST_F(InsertDealCommand, SaleTakesTheContactsAndEventsAndResetsTheOwner) {
  const oid_t property = listedProperty();
  const Property before = seed->get<Property>(property);
  // Version 9 matches the seeded property, so the converting sale is accepted.
  const int32_t deal = insertDeal("History", 9, saleDeal(property));
  ASSERT_GT(deal, 0);

  const History stored = seed->get<History>(deal);
  EXPECT_EQ(stored.oid, deal);
  EXPECT_EQ(stored.contacts, before.contacts);  // same rows, same order
  EXPECT_EQ(stored.events, before.events);
  EXPECT_EQ(stored.transDate.stamp, 777);
  // Row counts stay at two and three, so the deal took over the property's rows rather than
  // copying them.
  EXPECT_EQ(seed->count<Contact>(), 2);
  EXPECT_EQ(seed->count<Event>(), 3);

  const Property after = seed->get<Property>(property);
  EXPECT_TRUE(after.contacts.empty());
  EXPECT_TRUE(after.events.empty());
  EXPECT_EQ(after.price, 0);
  EXPECT_EQ(after.averagePrice, 0);  // in step with the price
  EXPECT_EQ(after.averageReal, 0);
  EXPECT_EQ(after.ownerName, big5("新業主"));
  // These owner and listing texts all go back to empty after a sale.
  for (const std::string* cleared : {&after.remark, &after.key, &after.book, &after.checkDate, &after.check_id,
                                     &after.ownerAddress, &after.ownerCompany, &after.contact})
    EXPECT_EQ(*cleared, "");
  EXPECT_EQ(after.rent, 20);
  EXPECT_EQ(after.hint, "hint");
  // One accepted insert lifts the version from 9 to 10.
  EXPECT_EQ(after.version, 10);
  EXPECT_EQ(after.updateEmployee.getOid(), adminOid());
}

// A converting rent takes the events but leaves the contacts, clears only rent, remark, book and
// key, and keeps the owner and price fields checked below.
TEST_F(InsertDealCommand, RentTakesOnlyTheEventsAndResetsTheLettingTerms) {
  const oid_t property = listedProperty();
  const Property before = seed->get<Property>(property);
  const int32_t deal = insertDeal("Rent", 9, rentDeal(property));
  ASSERT_GT(deal, 0);

  const Rent stored = seed->get<Rent>(deal);
  EXPECT_EQ(stored.oid, deal);
  EXPECT_EQ(stored.events, before.events);
  const Property after = seed->get<Property>(property);
  EXPECT_EQ(after.contacts, before.contacts);
  EXPECT_TRUE(after.events.empty());
  EXPECT_EQ(after.rent, 0);
  EXPECT_EQ(after.remark, "");
  EXPECT_EQ(after.book, "");
  EXPECT_EQ(after.key, "");
  EXPECT_EQ(after.ownerName, before.ownerName);
  EXPECT_EQ(after.price, before.price);
  EXPECT_EQ(after.ownerAddress, before.ownerAddress);
  EXPECT_EQ(after.ownerCompany, before.ownerCompany);
  EXPECT_EQ(after.contact, before.contact);
  EXPECT_EQ(after.checkDate, before.checkDate);
  EXPECT_EQ(after.version, 10);
}

TEST_F(InsertDealCommand, AddingFormsOnlyStampTheProperty) {
  const oid_t property = listedProperty();
  const Property first = seed->get<Property>(property);
  // The adding form of a sale leaves the new deal empty of contacts and events and the property
  // only stamped.
  const int32_t sale = insertDeal("HistoryAdd", 9, saleDeal(property));
  ASSERT_GT(sale, 0);
  const Property second = seed->get<Property>(property);
  expectOnlyStamped(first, second);
  EXPECT_TRUE(seed->get<History>(sale).contacts.empty());
  EXPECT_TRUE(seed->get<History>(sale).events.empty());

  // Version 10 because the sale add just lifted it from 9.
  const int32_t rent = insertDeal("RentAdd", 10, rentDeal(property));
  ASSERT_GT(rent, 0);
  expectOnlyStamped(second, seed->get<Property>(property));
  EXPECT_EQ(seed->get<Rent>(rent).oid, rent);
  EXPECT_TRUE(seed->get<Rent>(rent).events.empty());
}

// A stale version (-3) or a missing property (-2) creates no deal and
// changes nothing, in every form.
TEST_F(InsertDealCommand, StaleOrMissingPropertyCreatesNoDeal) {
  const oid_t property = listedProperty();
  const Property before = seed->get<Property>(property);
  for (const char* table : {"History", "HistoryAdd"}) {
    SCOPED_TRACE(table);
    // Version 8 is behind and gives -3; oid 999999 and the null oid 0 both give -2.
    EXPECT_EQ(insertDeal(table, 8, saleDeal(property)), -3);
    EXPECT_EQ(insertDeal(table, 9, saleDeal(999999)), -2);
    EXPECT_EQ(insertDeal(table, 9, saleDeal(0)), -2);
  }
  for (const char* table : {"Rent", "RentAdd"}) {
    SCOPED_TRACE(table);
    // Version 10 is ahead of the stored 9 and is refused just the same, so any mismatch counts as
    // stale.
    EXPECT_EQ(insertDeal(table, 10, rentDeal(property)), -3);
    EXPECT_EQ(insertDeal(table, 9, rentDeal(999999)), -2);
  }
  // No form created a deal, and the property kept its version and rows.
  EXPECT_EQ(seed->count<History>(), 0);
  EXPECT_EQ(seed->count<Rent>(), 0);
  const Property after = seed->get<Property>(property);
  EXPECT_EQ(after.version, before.version);
  EXPECT_EQ(after.contacts, before.contacts);
  EXPECT_EQ(after.events, before.events);
  EXPECT_EQ(after.price, before.price);
}

}  // namespace
}  // namespace records_test
