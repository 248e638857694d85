// List requests and replies: the exact bytes of each request, and each
// request and reply layout written and read back through a real connection.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "db/exception.h"
#include "support/loopback.h"
#include "platform/big5.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/list_rows.h"
#include "support/wire_bytes.h"

namespace {

// Writes into a fresh connection and returns the bytes it buffered for output, so a writer's exact
// layout can be compared without sending anything.
template <class Write>
std::string bytesOf(Write write) {
  WWWconnection con;
  write(con);
  return std::string(con.outputData(), con.outputUsed());
}

// The first half pins each request's exact bytes; the second writes them all into one message and
// reads them back in the same order, each reader preceded by its list name.
TEST(ListRequestWire, EveryRequestHasItsBytesAndRoundTrips) {
  const BuildingListRequest building{.condition = "name like 'A%'", .sort = -3, .offset = 32};
  const PropertyListRequest property{.condition = big5("大廈"), .grossArea = false, .sort = 13, .offset = 64};
  const ChangedPropertyListRequest changed{.employee = 7, .changed = {1000, 2000}, .offset = 96};
  const DealListRequest deals{.dealt = {-5, 5}, .condition = " and price > 1", .sort = 1, .offset = 0};
  const MessageListRequest messages{.employee = -9, .sent = {10, 20}, .condition = "", .offset = 3};

  EXPECT_EQ(bytesOf([&](WWWconnection& c) { writeBuildingListRequest(c, building); }),
            Bytes().text("Building").text("name like 'A%'").i8(-3).i32(32).s);
  // The layout differs from the building request's: grossArea goes out as one byte and sort as
  // four bytes, where the building request sends sort as one byte.
  EXPECT_EQ(bytesOf([&](WWWconnection& c) { writePropertyListRequest(c, property); }),
            Bytes().text("Property").text(big5("大廈")).i8(0).i32(13).i32(64).s);
  EXPECT_EQ(bytesOf([&](WWWconnection& c) { writeChangedPropertyListRequest(c, changed); }),
            Bytes().text("PropertyE").i32(7).i32(1000).i32(2000).i32(96).s);
  // A deal request's name comes from its kind: rent writes "Rent" here, while the sale request
  // written below reads back as "History".
  EXPECT_EQ(bytesOf([&](WWWconnection& c) { writeDealListRequest(c, DealKind::rent, deals); }),
            Bytes().text("Rent").i32(-5).i32(5).text(" and price > 1").i8(1).i32(0).s);
  // Sale property deals go out under "PropertyHistory", and the rent one written below reads back
  // as "PropertyRent"; the request is only that name and the property's oid.
  EXPECT_EQ(bytesOf([&](WWWconnection& c) { writePropertyDealsRequest(c, DealKind::sale, 42); }),
            Bytes().text("PropertyHistory").i32(42).s);
  EXPECT_EQ(bytesOf([&](WWWconnection& c) { writeMessageListRequest(c, messages); }),
            Bytes().text("EmpMsg").i32(-9).i32(10).i32(20).text("").i32(3).s);
  // A whole-list request is just the list name, with no condition, sort or offset, and it is left
  // out of the round trip below.
  EXPECT_EQ(bytesOf([&](WWWconnection& c) { writeWholeListRequest(c, listName::district); }),
            Bytes().text("District").s);

  // What the sender buffers reaches the receiver only on deliver, here as one message holding all
  // six requests.
  Loopback link;
  writeBuildingListRequest(link.sender, building);
  writePropertyListRequest(link.sender, property);
  writeChangedPropertyListRequest(link.sender, changed);
  writeDealListRequest(link.sender, DealKind::sale, deals);
  writePropertyDealsRequest(link.sender, DealKind::rent, 42);
  writeMessageListRequest(link.sender, messages);
  link.deliver();
  WWWconnection& in = link.receiver;

  // The list name is read on its own first, so a receiver can pick the matching reader from it.
  EXPECT_EQ(readListName(in), "Building");
  const BuildingListRequest b = readBuildingListRequest(in);
  EXPECT_EQ(b.condition, building.condition);
  EXPECT_EQ(b.sort, building.sort);
  EXPECT_EQ(b.offset, building.offset);

  EXPECT_EQ(readListName(in), "Property");
  const PropertyListRequest p = readPropertyListRequest(in);
  EXPECT_EQ(p.condition, property.condition);
  EXPECT_FALSE(p.grossArea);
  EXPECT_EQ(p.sort, 13);
  EXPECT_EQ(p.offset, 64);

  EXPECT_EQ(readListName(in), "PropertyE");
  const ChangedPropertyListRequest e = readChangedPropertyListRequest(in);
  EXPECT_EQ(e.employee, 7);
  EXPECT_EQ(e.changed.from, 1000);
  EXPECT_EQ(e.changed.to, 2000);
  EXPECT_EQ(e.offset, 96);

  EXPECT_EQ(readListName(in), "History");
  const DealListRequest d = readDealListRequest(in);
  EXPECT_EQ(d.dealt.from, -5);
  EXPECT_EQ(d.dealt.to, 5);
  EXPECT_EQ(d.condition, deals.condition);
  EXPECT_EQ(d.sort, 1);
  EXPECT_EQ(d.offset, 0);

  EXPECT_EQ(readListName(in), "PropertyRent");
  EXPECT_EQ(readPropertyDealsRequest(in), 42);

  EXPECT_EQ(readListName(in), "EmpMsg");
  const MessageListRequest m = readMessageListRequest(in);
  EXPECT_EQ(m.employee, -9);
  EXPECT_EQ(m.sent.from, 10);
  EXPECT_EQ(m.sent.to, 20);
  EXPECT_EQ(m.condition, "");
  // The message list offset is read by a separate call after the rest of the request.
  EXPECT_EQ(readMessageListOffset(in), 3);
  // A cursor at the message length means every byte written was consumed, with none skipped or
  // left over.
  EXPECT_EQ(in.readCursor(), in.messageLength());
}

TEST(ListRequestWire, ARequestCutShortIsRefused) {
  Loopback link;
  link.deliver(Bytes().text("cond").i8(2).s);  // the offset is missing
  // Running out of bytes partway through throws dbException instead of returning a partly filled
  // request.
  EXPECT_THROW(readBuildingListRequest(link.receiver), dbException);
}

// Whole-list and property-deal replies are rows and then an end marker; paged replies put the
// total first; the message reply adds a second row list of online employees after its own end
// marker.
TEST(ListReplyWire, RowsAndEndMarkersOfEveryListRoundTrip) {
  const LookupListRow lookup{.oid = "12", .id = "101", .name = big5("港島")};
  const BuildingListRow building{"3", "d", "101", "n", "a", "dev", "1998", ""};
  const PropertyListRow property{"4", "c", "k", "d", "b", "t", "de", "10", "A", "700", "550", big5("太大"), "0",
                                 "", "1", "P"};
  const DealListRow deal{.oid = "5", .transDate = 1700000000, .type = "t", .district = "d", .building = "b",
                         .floor = "1", .unit = "2", .area = "700", .realArea = "500", .price = "300",
                         .unitPrice = "NA", .garden = "0", .pool = "0"};
  // A negative date and an empty field must come back as written.
  const PropertyDealRow propertyDeal{.oid = "6", .transDate = -1, .sell = "s", .buy = "", .price = "1", .agent = "a"};
  // Text holding CR LF is carried unchanged.
  const MessageListRow message{.oid = "7", .transDate = 5, .from = "f", .to = big5("所有"), .text = "hi\r\n"};
  const OnlineEmployeeRow online{.oid = "8", .name = "n"};

  Loopback link;
  WWWconnection& out = link.sender;
  writeListRow(out, lookup);
  writeListEnd(out);
  // This total opens the building reply, not the lookup one: readWholeListReply stops at the end
  // marker and reads no total.
  writeListTotal(out, 100);
  writeListRow(out, building);
  writeListEnd(out);
  writeListTotal(out, 2);
  writeListRow(out, property);
  writeListRow(out, property);
  writeListEnd(out);
  // A total of zero followed directly by an end marker reads back as an empty page.
  writeListTotal(out, 0);
  writeListEnd(out);
  writeListTotal(out, 9);
  writeListRow(out, deal);
  writeListEnd(out);
  // The property-deal reply has no total, so its row follows the previous end marker directly.
  writeListRow(out, propertyDeal);
  writeListEnd(out);
  writeListTotal(out, 1);
  writeListRow(out, message);
  writeListEnd(out);
  // Online employees follow the messages' end marker and are closed by an end marker of their own.
  writeListRow(out, online);
  writeListEnd(out);
  link.deliver();
  WWWconnection& in = link.receiver;

  EXPECT_EQ(readWholeListReply(in), std::vector{lookup});
  const ListPage<BuildingListRow> buildings = readBuildingListReply(in);
  EXPECT_EQ(buildings.total, 100);
  EXPECT_EQ(buildings.rows, std::vector{building});
  const ListPage<PropertyListRow> properties = readPropertyListReply(in);
  EXPECT_EQ(properties.total, 2);
  EXPECT_EQ(properties.rows, (std::vector{property, property}));
  const ListPage<PropertyListRow> none = readPropertyListReply(in);
  EXPECT_EQ(none.total, 0);
  EXPECT_TRUE(none.rows.empty());
  const ListPage<DealListRow> deals = readDealListReply(in);
  EXPECT_EQ(deals.total, 9);
  EXPECT_EQ(deals.rows, std::vector{deal});
  EXPECT_EQ(readPropertyDealsReply(in), std::vector{propertyDeal});
  const MessageListReply messages = readMessageListReply(in);
  EXPECT_EQ(messages.total, 1);
  EXPECT_EQ(messages.rows, std::vector{message});
  EXPECT_EQ(messages.online, std::vector{online});
  EXPECT_EQ(in.readCursor(), in.messageLength());
}

TEST(ListReplyWire, ADealRowCarriesItsDateAsFourBytes) {
  const DealListRow deal{.oid = "5", .transDate = 1700000000, .type = "t", .district = "d", .building = "b",
                         .floor = "1", .unit = "2", .area = "7", .realArea = "5", .price = "3", .unitPrice = "NA",
                         .garden = "0", .pool = "0"};
  // Every field is written as text except transDate, a four-byte integer between oid and type.
  EXPECT_EQ(bytesOf([&](WWWconnection& c) { writeListRow(c, deal); }),
            Bytes().text("5").i32(1700000000).text("t").text("d").text("b").text("1").text("2").text("7").text("5")
                .text("3").text("NA").text("0").text("0").s);
}

TEST(ListReplyWire, AReplyWithoutItsEndMarkerIsRefused) {
  Loopback link;
  // A total of one and a complete eight-text building row, but no end marker.
  link.deliver(Bytes().i32(1).text("3").text("d").text("101").text("n").text("a").text("dev").text("1998").text("").s);
  // A reply that ends before its end marker throws dbException rather than returning the rows read
  // so far.
  EXPECT_THROW(readBuildingListReply(link.receiver), dbException);
}

}  // namespace
