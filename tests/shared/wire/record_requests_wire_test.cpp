// The record commands' request parts and the login exchange: exact bytes
// where the layout is more than one record, and a round trip of each.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/exception.h"
#include "support/loopback.h"
#include "platform/big5.h"
#include "shared/wire/login_wire.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/sub_record_wire.h"
#include "support/wire_bytes.h"

namespace {

// Sets only name and tel, the two contact fields the expected bytes carry.
Contact contact(const std::string& name, const std::string& tel) {
  Contact c;
  c.name = name;
  c.tel = tel;
  return c;
}

// Wraps the raw stamp in dbDateTime and the employee oid in a dbReference, the forms an Event
// holds them in.
Event event(int32_t date, oid_t employee, const std::string& text) {
  Event e;
  e.transDate = dbDateTime(date);
  e.employee = dbReference<Employee>(employee);
  e.description = text;
  return e;
}

// Each part is a four-byte count followed by its entries; an empty list writes the count 0 alone.
TEST(SubRecordWire, ContactsAndEventsPartsRoundTripWithTheirBytes) {
  const std::vector<ContactEntry> contacts{{.oid = 11, .contact = contact("A", "1")},
                                           {.oid = 12, .contact = contact(big5("陳"), "")}};
  const std::vector<EventEntry> events{{.oid = 21, .event = event(100, 3, "e"), .employeeName = big5("文")}};

  Loopback link;
  writeContactsPart(link.sender, contacts);
  writeEventsPart(link.sender, events);
  writeEventsPart(link.sender, {});
  const std::string sent(link.sender.outputData(), link.sender.outputUsed());
  // Per contact: oid, then tel before name, so contact A with tel 1 goes out as 11, "1", "A". Per
  // event: oid, date stamp, employee oid, description, then the employee's name.
  EXPECT_EQ(sent, Bytes().i32(2).i32(11).text("1").text("A").i32(12).text("").text(big5("陳"))
                      .i32(1).i32(21).i32(100).i32(3).text("e").text(big5("文")).i32(0).s);
  link.deliver();

  const std::vector<ContactEntry> readContacts = readContactsPart(link.receiver);
  ASSERT_EQ(readContacts.size(), 2u);
  EXPECT_EQ(readContacts[1].oid, 12);
  EXPECT_EQ(readContacts[1].contact.name, big5("陳"));
  EXPECT_EQ(readContacts[0].contact.tel, "1");
  const std::vector<EventEntry> readEvents = readEventsPart(link.receiver);
  ASSERT_EQ(readEvents.size(), 1u);
  EXPECT_EQ(readEvents[0].oid, 21);
  EXPECT_EQ(readEvents[0].event.transDate.stamp, 100);
  EXPECT_EQ(readEvents[0].event.employee.getOid(), 3);
  EXPECT_EQ(readEvents[0].employeeName, big5("文"));
  // The third part, written from an empty list, reads back empty.
  EXPECT_TRUE(readEventsPart(link.receiver).empty());
}

TEST(SubRecordWire, OwnerPrefixAndCountedSubRecordsOfAPropertyInsert) {
  Loopback link;
  // The version goes out as one unsigned byte, so 255 is the largest it can hold; the property oid
  // takes four bytes.
  writeOwnerPrefix(link.sender, {.property = 77, .version = 255});
  writeCountedContacts(link.sender, {contact("A", "1"), contact("B", "2")});
  writeCountedEvents(link.sender, {event(5, 0, "x")});
  // Counted sub-records carry no oid: contacts are tel then name, and events are date, employee
  // oid and text, with no employee name.
  EXPECT_EQ(std::string(link.sender.outputData(), link.sender.outputUsed()),
            Bytes().i32(77).u8(255).i32(2).text("1").text("A").text("2").text("B").i32(1).i32(5).i32(0).text("x").s);
  link.deliver();

  const OwnerPrefix owner = readOwnerPrefix(link.receiver);
  EXPECT_EQ(owner.property, 77);
  EXPECT_EQ(owner.version, 255);
  const std::vector<Contact> contacts = readCountedContacts(link.receiver);
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[1].name, "B");
  const std::vector<Event> events = readCountedEvents(link.receiver);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].description, "x");
}

TEST(SubRecordWire, DealPrefixOfASaleDealsContactRequest) {
  Loopback link;
  writeDealPrefix(link.sender, 4242);
  // The deal prefix is only the deal's four-byte oid.
  EXPECT_EQ(std::string(link.sender.outputData(), link.sender.outputUsed()), Bytes().i32(4242).s);
  link.deliver();
  EXPECT_EQ(readDealPrefix(link.receiver), 4242);
}

TEST(SubRecordWire, ImpossibleCountsAreRefusedBeforeAnythingIsRead) {
  // A negative count, one far beyond the bytes present, and three where the bytes hold only one
  // contact must each throw dbException.
  for (int32_t count : {-1, 1000000, 3}) {
    SCOPED_TRACE(count);
    Loopback link;
    link.deliver(Bytes().i32(count).text("1").text("A").s);  // room for one contact only
    EXPECT_THROW(readCountedContacts(link.receiver), dbException);
  }
}

TEST(RecordRequestWire, HeadsMessageCheckHistoryChangeAndDealVersion) {
  const HistoryChange change{.transDate = 1700000000, .price = 12.5f, .sell = "s", .buy = "b", .agent = "a",
                             .remark = "r", .liability = "l", .book = "k"};
  Loopback link;
  // A record request head is a table name and a four-byte oid; the insert head below is the table
  // name alone.
  writeRecordRequestHead(link.sender, "Type", 5);
  writeInsertRequestHead(link.sender, "HistoryAdd");
  // The message check writes its own table name, matched below against messageCheckTable, followed
  // by the employee oid.
  writeMessageCheckRequest(link.sender, 9);
  writeHistoryChange(link.sender, change);
  writeDealPropertyVersion(link.sender, 200);
  writeStatus(link.sender, reply::conflict);
  EXPECT_EQ(std::string(link.sender.outputData(), link.sender.outputUsed()),
            Bytes().text("Type").i32(5).text("HistoryAdd").text("EmpMsgCheck").i32(9).i32(1700000000).f32(12.5f)
                .text("s").text("b").text("a").text("r").text("l").text("k").u8(200).i32(-3).s);
  link.deliver();
  WWWconnection& in = link.receiver;

  EXPECT_EQ(readTableName(in), "Type");
  EXPECT_EQ(readRecordOid(in), 5);
  EXPECT_EQ(readTableName(in), "HistoryAdd");
  EXPECT_EQ(readTableName(in), messageCheckTable);
  EXPECT_EQ(readRecordOid(in), 9);
  const HistoryChange read = readHistoryChange(in);
  // The whole change, float price included, must compare equal after the trip.
  EXPECT_EQ(read, change);
  EXPECT_EQ(readDealPropertyVersion(in), 200);
  EXPECT_EQ(readStatus(in), reply::conflict);

  History deal;
  deal.agent = "old";
  deal.property = dbReference<Property>(4);
  // applyHistoryChange copies the change onto an existing deal, replacing agent "old" with "a" and
  // leaving fields outside the change, such as property, as they were.
  applyHistoryChange(read, deal);
  EXPECT_EQ(deal.transDate.stamp, 1700000000);
  EXPECT_EQ(deal.agent, "a");
  EXPECT_EQ(deal.property.getOid(), 4);  // not part of the change
}

TEST(RecordRequestWire, MessageDeleteNamesTheAskingEmployee) {
  Loopback link;
  writeRecordRequestHead(link.sender, "EmpMsg", 31);
  writeMessageDeleteAsker(link.sender, 7);
  // Deleting a message sends the asking employee's oid right after the usual head.
  EXPECT_EQ(std::string(link.sender.outputData(), link.sender.outputUsed()), Bytes().text("EmpMsg").i32(31).i32(7).s);
  link.deliver();
  EXPECT_EQ(readTableName(link.receiver), "EmpMsg");
  EXPECT_EQ(readRecordOid(link.receiver), 31);
  EXPECT_EQ(readMessageDeleteAsker(link.receiver), 7);
  EXPECT_EQ(link.receiver.readCursor(), link.receiver.messageLength());
}

TEST(RecordRequestWire, DealInsertTables) {
  // Each deal kind and insert mode picks one of four table names: sale uses the History names,
  // rent the Rent names, and add appends "Add".
  EXPECT_EQ(dealInsertTable(DealKind::sale, DealInsert::convert), "History");
  EXPECT_EQ(dealInsertTable(DealKind::sale, DealInsert::add), "HistoryAdd");
  EXPECT_EQ(dealInsertTable(DealKind::rent, DealInsert::convert), "Rent");
  EXPECT_EQ(dealInsertTable(DealKind::rent, DealInsert::add), "RentAdd");
}

TEST(LoginWire, RequestKeepsThePasswordOutOfLogsAndRepliesRoundTrip) {
  Loopback link;
  // protocolVersion goes out as the first four bytes, which the expected bytes give as 30.
  writeLoginRequest(link.sender, {.version = protocolVersion, .disk = 1234, .id = "ADMIN", .password = "QARVO"});
  EXPECT_EQ(std::string(link.sender.outputData(), link.sender.outputUsed()),
            Bytes().i32(30).i32(1234).text("ADMIN").text("QARVO").s);
  link.deliver();
  const LoginRequest request = readLoginRequest(link.receiver);
  EXPECT_EQ(request.disk, 1234);
  EXPECT_EQ(request.id, "ADMIN");
  EXPECT_EQ(request.password, "QARVO");
  // loggableLength marks how much of the received input may be logged; the password's bytes must
  // not fall within it.
  EXPECT_EQ(std::string(link.receiver.inputData(), link.receiver.loggableLength()).find("QARVO"), std::string::npos);

  Employee employee;
  employee.id = "ADMIN";
  employee.name = big5("管理員");
  writeLoginReply(link.sender, {.status = 17, .employee = employee, .heading = big5("標題")});
  // loginRefusal builds a reply whose status is loginReply::refused; accepted() is false for it,
  // while status 17 counts as accepted.
  writeLoginReply(link.sender, loginRefusal(loginReply::refused));
  link.deliver();
  const LoginReply accepted = readLoginReply(link.receiver);
  ASSERT_TRUE(accepted.accepted());
  EXPECT_EQ(accepted.status, 17);
  EXPECT_EQ(accepted.employee.name, big5("管理員"));
  EXPECT_EQ(accepted.heading, big5("標題"));
  const LoginReply refused = readLoginReply(link.receiver);
  EXPECT_FALSE(refused.accepted());
  EXPECT_EQ(refused.status, loginReply::refused);
  // Both replies are consumed completely.
  EXPECT_EQ(link.receiver.readCursor(), link.receiver.messageLength());
}

TEST(LoginWire, AnotherVersionIsReadNoFurther) {
  Loopback link;
  // The message holds only a version of 29, which differs from protocolVersion; reading it throws
  // nothing and returns that version without reading further fields.
  link.deliver(Bytes().i32(29).s);
  EXPECT_EQ(readLoginRequest(link.receiver).version, 29);
}

}  // namespace
