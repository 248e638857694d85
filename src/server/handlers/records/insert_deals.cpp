// Deals on a property. "History" and "Rent" turn the property into a sale or
// rent deal: the deal takes over the property's sub-records (only the
// references move; the rows stay) and the property's owner and price fields
// are reset. "HistoryAdd" and "RentAdd" record a deal and leave the property
// as it is apart from the stamp.
#include <cstdint>

#include "server/handlers/records/insert_branches.h"
#include "server/handlers/records/owner_stamp.h"
#include "server/handlers/records/session_rights.h"
#include "shared/protocol/protocol.h"
#include "shared/records/history.h"
#include "shared/records/rent.h"
#include "shared/rules/property_rules.h"
#include "shared/rules/write_transaction.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"

namespace {

// Moves every reference, first to last, to the end of `to`.
template <class T>
void moveAll(dbArray<dbReference<T>>& from, dbArray<dbReference<T>>& to) {
  for (const dbReference<T>& ref : from) to.append(ref);
  from.clear();
}

// Reads the property's version byte and the deal, then runs the owner check
// through the deal's property; on -2 or -3 replies it and answers false.
// The deal's employee is the session's, whatever the request names.
template <class Deal>
bool readDealAndCheck(Deal& deal, void (*reader)(Deal&, WWWconnection&), OwnerProperty& owner,
                      WWWconnection& con) {
  const uint8_t version = readDealPropertyVersion(con);
  reader(deal, con);
  deal.createEmployee = sessionEmployeeRef(con);
  const int32_t status = owner.check(con, deal.property.getOid(), version);
  if (status == reply::done) return true;
  con.writeInt32(status);
  return false;
}

// The property was sold: its owner is now the buyer, and what described the
// old owner's listing goes.
void resetSoldProperty(Property& property, const History& deal) {
  property.remark.clear();
  property.key.clear();
  property.book.clear();
  property.checkDate.clear();
  property.check_id.clear();
  property.ownerAddress.clear();
  property.ownerCompany.clear();
  property.contact.clear();
  property.ownerName = deal.buy;
  property.price = 0;
  fillAverages(property);
}

// The property was let: the owner stays, the letting terms go.
void resetLetProperty(Property& property) {
  property.remark.clear();
  property.book.clear();
  property.key.clear();
  property.rent = 0;
}

}  // namespace

void insertSaleDeal(WWWconnection& con, bool turnProperty) {
  History deal{};  // contacts and events start empty
  OwnerProperty owner;
  if (!readDealAndCheck(deal, readHistory, owner, con)) return;
  Property& property = owner.row();
  if (turnProperty) {
    moveAll(property.contacts, deal.contacts);
    moveAll(property.events, deal.events);
  }
  dbDatabase& db = requireWriteTransaction("insert History");
  con.writeInt32(insertWithOwnOid(db, deal).getOid());
  if (turnProperty) resetSoldProperty(property, deal);
  owner.stamp(con);  // the property's one store, with the changes above
}

void insertRentDeal(WWWconnection& con, bool turnProperty) {
  Rent deal{};  // events start empty
  OwnerProperty owner;
  if (!readDealAndCheck(deal, readRent, owner, con)) return;
  Property& property = owner.row();
  if (turnProperty) moveAll(property.events, deal.events);  // the contacts stay with the property
  dbDatabase& db = requireWriteTransaction("insert Rent");
  con.writeInt32(insertWithOwnOid(db, deal).getOid());
  if (turnProperty) resetLetProperty(property);
  owner.stamp(con);
}
