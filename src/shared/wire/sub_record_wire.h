#pragma once
// The wire of a property's and a deal's sub-records (contacts, events):
//  - the contacts part and the events part that follow a "Property",
//    "History" (both) or "Rent" (events only) record in a get reply;
//  - the owner prefix (property oid, property version) of the insert, update
//    and delete requests of "Contact" and "Event";
//  - the deal prefix (the sale deal's oid) of those of "HistoryContact";
//  - the counted contacts and events after the record of a "Property" insert.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/reference.h"
#include "shared/protocol/connection.h"
#include "shared/records/contact.h"
#include "shared/records/event.h"

// Get reply parts: a 4-byte count, then per entry in array order the row's
// oid and record; an event also with the name of the employee it names.
struct ContactEntry {
  oid_t oid = 0;
  Contact contact{};
};

struct EventEntry {
  oid_t oid = 0;
  Event event{};
  std::string employeeName{};
};

void writeContactsPart(WWWconnection& con, const std::vector<ContactEntry>& contacts);
std::vector<ContactEntry> readContactsPart(WWWconnection& con);
void writeEventsPart(WWWconnection& con, const std::vector<EventEntry>& events);
std::vector<EventEntry> readEventsPart(WWWconnection& con);

// The property a contact or event request changes, as the client last saw it.
struct OwnerPrefix {
  oid_t property = 0;
  uint8_t version = 0;
};

void writeOwnerPrefix(WWWconnection& con, OwnerPrefix owner);
OwnerPrefix readOwnerPrefix(WWWconnection& con);

// The sale deal a "HistoryContact" request changes: its oid alone, as deals
// carry no version.
inline constexpr std::string_view dealContactTable = "HistoryContact";
void writeDealPrefix(WWWconnection& con, oid_t deal);
oid_t readDealPrefix(WWWconnection& con);

// After a new property's record: the 4-byte number of contacts and the
// Contact records, then the same for the events.
void writeCountedContacts(WWWconnection& con, const std::vector<Contact>& contacts);
std::vector<Contact> readCountedContacts(WWWconnection& con);
void writeCountedEvents(WWWconnection& con, const std::vector<Event>& events);
std::vector<Event> readCountedEvents(WWWconnection& con);

// Every count above is refused (dbException, code 0) when it is negative or
// more than the rest of the message could hold, before anything is read or
// allocated: a bogus count never makes a huge list.
