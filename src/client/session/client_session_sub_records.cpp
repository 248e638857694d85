// ClientSession's calls on what hangs off a property: its contacts and events
// in a get reply and a new property's insert, a sale deal's contacts, the
// deals themselves, and the message delete.
#include "client/session/client_session.h"

namespace {

// Shared by both insertDeal overloads: writes the request head for the table that dealInsertTable
// picks from the kind and `how`, then the property version, then the deal record, in that order.
template <class Deal>
void writeDealInsert(WWWconnection& con, const Deal& deal, DealKind kind, uint8_t propertyVersion, DealInsert how) {
  writeInsertRequestHead(con, dealInsertTable(kind, how));
  writeDealPropertyVersion(con, propertyVersion);
  writeRecord(deal, con);
}

}  // namespace

RequestStatus ClientSession::get(oid_t oid, Property& record, std::vector<ContactEntry>& contacts,
                                 std::vector<EventEntry>& events) {
  // The lambda reads the contacts part and then the events part from the connection; each vector
  // is replaced by assignment, not appended to, and swapping the two reads changes which part each
  // reader meets.
  return getWith(oid, record, [&](WWWconnection& con) {
    contacts = readContactsPart(con);
    events = readEventsPart(con);
  });
}

RequestStatus ClientSession::get(oid_t oid, History& record, std::vector<ContactEntry>& contacts,
                                 std::vector<EventEntry>& events) {
  return getWith(oid, record, [&](WWWconnection& con) {
    contacts = readContactsPart(con);
    events = readEventsPart(con);
  });
}

// A Rent reply is read with an events part only; no contacts part is read.
RequestStatus ClientSession::get(oid_t oid, Rent& record, std::vector<EventEntry>& events) {
  return getWith(oid, record, [&](WWWconnection& con) { events = readEventsPart(con); });
}

// The new property's contacts and events go in the same insert request after the record, contacts
// first.
RequestStatus ClientSession::insert(const Property& record, const std::vector<Contact>& contacts,
                                    const std::vector<Event>& events) {
  return request(command::insert, [&](WWWconnection& con) {
    writeInsertRequestHead(con, Property::dbTableName);
    writeRecord(record, con);
    writeCountedContacts(con, contacts);
    writeCountedEvents(con, events);
  });
}

// The deal oid goes before the contact here and in updateDealContact; the update's head also
// carries the contact row's own oid.
RequestStatus ClientSession::insertDealContact(oid_t deal, const Contact& contact) {
  return request(command::insert, [&](WWWconnection& con) {
    writeInsertRequestHead(con, dealContactTable);
    writeDealPrefix(con, deal);
    writeContact(contact, con);
  });
}

RequestStatus ClientSession::updateDealContact(oid_t deal, oid_t oid, const Contact& contact) {
  return request(command::update, [&](WWWconnection& con) {
    writeRecordRequestHead(con, dealContactTable, oid);
    writeDealPrefix(con, deal);
    writeContact(contact, con);
  });
}

// The deal prefix is the removal's only extra part after the head that removeWith writes.
RequestStatus ClientSession::removeDealContact(oid_t deal, oid_t oid) {
  return removeWith(dealContactTable, oid, [&](WWWconnection& con) { writeDealPrefix(con, deal); });
}

RequestStatus ClientSession::insertDeal(const History& deal, uint8_t propertyVersion, DealInsert how) {
  return request(command::insert,
                 [&](WWWconnection& con) { writeDealInsert(con, deal, DealKind::sale, propertyVersion, how); });
}

RequestStatus ClientSession::insertDeal(const Rent& deal, uint8_t propertyVersion, DealInsert how) {
  return request(command::insert,
                 [&](WWWconnection& con) { writeDealInsert(con, deal, DealKind::rent, propertyVersion, how); });
}

RequestStatus ClientSession::updateSaleDeal(oid_t deal, const HistoryChange& change) {
  return request(command::update, [&](WWWconnection& con) {
    writeRecordRequestHead(con, History::dbTableName, deal);
    writeHistoryChange(con, change);
  });
}

RequestStatus ClientSession::removeDeal(DealKind kind, oid_t deal, uint8_t propertyVersion) {
  // Any kind other than sale picks the Rent table.
  const char* table = kind == DealKind::sale ? History::dbTableName : Rent::dbTableName;
  // The property version goes with a deal's removal as it does with a deal's insert.
  return removeWith(table, deal, [&](WWWconnection& con) { writeDealPropertyVersion(con, propertyVersion); });
}

RequestStatus ClientSession::removeMessage(oid_t message) {
  // The asker sent is currentEmployee's oid at the moment of the call.
  return removeWith(EmpMsg::dbTableName, message,
                    [&](WWWconnection& con) { writeMessageDeleteAsker(con, currentEmployee.oid); });
}
