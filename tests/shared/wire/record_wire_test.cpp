// Record wire forms: exact bytes, round trips through a real connection, and
// messages that end inside a record.
#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/exception.h"
#include "support/loopback.h"
#include "support/wire_bytes.h"
#include "platform/big5.h"
#include "shared/wire/record_wire.h"

namespace {

// Runs a writer on a connection that has no socket and returns only the bytes it put in the output
// buffer, so the exact-layout tests below need no network.
template <class R> std::string written(void (*write)(const R&, WWWconnection&), const R& record) {
  WWWconnection con;
  write(record, con);
  return std::string(con.outputData(), con.outputUsed());
}

TEST(RecordWire, ContactSendsTheTelephoneFirst) {
  Contact c;
  c.name = "A";
  c.tel = "1";
  // The telephone goes before the name even though it is set second: "1" then a zero byte, then
  // "A" then a zero byte. Each text travels as its bytes plus a zero terminator, with no length
  // prefix.
  EXPECT_EQ(written(writeContact, c), std::string("\x31\x00\x41\x00", 4));
}

TEST(RecordWire, NullDateAndNullReferenceTravelAsMinusOneAndZero) {
  Event e;
  e.description = big5("睇樓");
  // Nothing sets the date or the employee, so they are null and travel first, as -1 and 0, ahead
  // of the description.
  EXPECT_EQ(written(writeEvent, e), Bytes().i32(-1).i32(0).text(big5("睇樓")).s);
}

TEST(RecordWire, SmallRecordsFieldByField) {
  Employee e;
  e.id = "ADMIN"; e.name = big5("陳大文"); e.password = "pw"; e.remark = ""; e.email = "a@b"; e.telephone = "123";
  e.permission = 0x1ffff; e.hdsn = -559038737; e.version = 255; e.oid = 9; e.messageDate = dbDateTime(5);
  // The oid 9 and messageDate are set but left out of the expected bytes, so writeEmployee must
  // not send them. The same two names are in the notOnWire set below. The version travels as a
  // single byte, so 255 is the top of its range.
  EXPECT_EQ(written(writeEmployee, e),
            Bytes().text("ADMIN").text(big5("陳大文")).text("pw").text("").text("a@b").text("123")
                .i32(0x1ffff).i32(-559038737).u8(255).s);

  EmpMsg m;
  m.message = "hi"; m.transDate = dbDateTime(1700000000); m.from = dbReference<Employee>(3); m.version = 127;
  EXPECT_EQ(written(writeEmpMsg, m), Bytes().text("hi").i32(1700000000).i32(3).i32(0).u8(127).s);

  Building b;
  b.id = "101"; b.name = "N"; b.address = "Ad"; b.developer = "D"; b.remark = "R";
  b.district = dbReference<District>(4); b.year = 1998; b.oid = 77; b.version = 200;
  // Unlike Employee, Building sends its oid (77), and it sends year as a 16-bit value.
  EXPECT_EQ(written(writeBuilding, b),
            Bytes().text("101").text("N").text("Ad").text("D").text("R").i32(4).i16(1998).i32(77).u8(200).s);

  District d;
  d.id = "1"; d.name = "B"; d.oid = 5; d.version = 127;
  // Nine bytes: "1" and a zero byte, "B" and a zero byte, the oid 5 as four little-endian bytes,
  // then the version 127 as one byte.
  EXPECT_EQ(written(writeDistrict, d), std::string("\x31\x00\x42\x00\x05\x00\x00\x00\x7f", 9));
  Category c;
  c.id = "1"; c.name = "B"; c.oid = 5; c.version = 127;
  // Category has the same layout as District, so the same values must give the same bytes.
  EXPECT_EQ(written(writeCategory, c), written(writeDistrict, d));
}

TEST(RecordWire, PropertyAndDealsFieldByField) {
  Property p;
  p.category = dbReference<Category>(1); p.type = dbReference<Type>(2); p.direction = dbReference<Direction>(3);
  p.detail = dbReference<Detail>(4); p.building = dbReference<Building>(5); p.createDate = dbDateTime(6);
  p.createEmployee = dbReference<Employee>(7); p.updateEmployee = dbReference<Employee>(8); p.lastUpdate = dbDateTime();
  p.floor = "f"; p.unit = "u"; p.area = 700; p.realArea = -1; p.price = 0.1f; p.rent = 2.5f; p.garden = 3; p.pool = 4;
  p.park = "pa"; p.ss = "ss"; p.hint = "hi"; p.key = "k"; p.tax_id = "t"; p.checkDate = "cd"; p.check_id = "ci";
  p.liability = "l"; p.remark = "r"; p.ownerName = "on"; p.ownerAddress = "oa"; p.ownerCompany = "oc";
  p.contact = "c"; p.book = "b"; p.version = 128;
  p.oid = 99; p.averagePrice = 1; p.averageReal = 2; p.contacts.append(dbReference<Contact>(1));
  // lastUpdate is null and travels as -1. area and realArea are 16-bit values. garden and pool are
  // set as integers but travel as 32-bit floats. oid, averagePrice, averageReal and contacts are
  // absent from the bytes.
  EXPECT_EQ(written(writeProperty, p),
            Bytes().i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(7).i32(8).i32(-1).text("f").text("u")
                .i16(700).i16(-1).f32(0.1f).f32(2.5f).f32(3).f32(4).text("pa").text("ss").text("hi").text("k")
                .text("t").text("cd").text("ci").text("l").text("r").text("on").text("oa").text("oc").text("c")
                .text("b").u8(128).s);

  History h;
  h.property = dbReference<Property>(1); h.createEmployee = dbReference<Employee>(2); h.transDate = dbDateTime(3);
  h.agent = "a"; h.liability = "l"; h.remark = "r"; h.buy = "b"; h.sell = "s"; h.book = "k"; h.price = 123.25f;
  // History has no version byte, and its price is the last field, as a 32-bit float.
  EXPECT_EQ(written(writeHistory, h),
            Bytes().i32(1).i32(2).i32(3).text("a").text("l").text("r").text("b").text("s").text("k").f32(123.25f).s);

  Rent r;
  r.property = dbReference<Property>(1); r.createEmployee = dbReference<Employee>(2); r.transDate = dbDateTime(3);
  r.rentFrom = dbDateTime(4); r.rentTo = dbDateTime(5); r.agent = "a"; r.remark = "r"; r.buy = "b"; r.sell = "s";
  r.book = "k"; r.info = "i"; r.contact = "c"; r.tel = "t"; r.price = 9.75f;
  EXPECT_EQ(written(writeRent, r),
            Bytes().i32(1).i32(2).i32(3).i32(4).i32(5).text("a").text("r").text("b").text("s").text("k").text("i")
                .text("c").text("t").f32(9.75f).s);
}

// Every field gets its own value, so a reader that takes two fields in the
// wrong order shows up; base tells the sender's values from the receiver's.
template <class R> R filled(int base) {
  R record;
  // Walks the table's own field list, so a field added to the record is filled and checked without
  // changing this helper.
  const auto& fields = R::dbDescriptor().getFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto& f = fields[i];
    // Each field gets a different number: with base 1, field 0 gets 1, field 1 gets 2, and so on.
    // Two fields swapped by a reader then compare unequal.
    const int n = base + static_cast<int>(i);
    switch (f.type) {
      case dbFieldType::Text: f.store(&record, big5("樓盤") + std::to_string(n)); break;
      // The value is rounded to float before it is stored, so it still compares equal after one
      // trip through a 32-bit float.
      case dbFieldType::Real4: f.store(&record, static_cast<double>(static_cast<float>(n) + 0.1f)); break;
      case dbFieldType::Real8: f.store(&record, n + 0.1); break;
      // Base 0 puts 255 into the one-byte fields, so a reader that widens the byte with its sign
      // would give back -1.
      case dbFieldType::Int1: f.store(&record, int64_t{base == 0 ? 255 : 127}); break;
      case dbFieldType::DateTime: f.store(&record, int64_t{base == 0 ? -1 : 1700000000 + n}); break;
      // Base 0 also gives null dates (-1) and null references (0), the special values the wire
      // must keep.
      case dbFieldType::Reference: f.store(&record, int64_t{base == 0 ? 0 : n}); break;
      case dbFieldType::ReferenceArray: f.store(&record, std::vector<oid_t>{n, n + 1}); break;
      default: f.store(&record, int64_t{n}); break;
    }
  }
  return record;
}

template <class R> struct WireForm {
  // The write and read functions are plain function pointers, so each record's pair can be listed
  // in one table below.
  void (*write)(const R&, WWWconnection&);
  void (*read)(R&, WWWconnection&);
  // Names of fields that the reader must leave as the receiving record already had them.
  std::set<std::string> notOnWire;
};

// The receiving record keeps what does not travel and takes the rest.
template <class R> void checkRoundTrip(const WireForm<R>& form, int senderBase) {
  const R sent = filled<R>(senderBase);
  // Base 500 makes every field of the receiving record differ from the sent one, so a field left
  // unread still shows up.
  const R before = filled<R>(500);
  Loopback link;
  form.write(sent, link.sender);
  link.deliver();
  R received = before;
  form.read(received, link.receiver);
  // The reader must consume exactly the whole message: stopping short or reading past the end both
  // fail here.
  EXPECT_EQ(link.receiver.readCursor(), link.receiver.messageLength()) << R::dbTableName;
  for (const auto& f : R::dbDescriptor().getFields()) {
    const R& expected = form.notOnWire.count(f.name) ? before : sent;
    EXPECT_EQ(f.load(&received), f.load(&expected)) << R::dbTableName << "." << f.name;
  }
}

// Every message that ends inside the record is refused, and the record is
// left as it was.
template <class R> void checkShortMessages(const WireForm<R>& form) {
  // The full message is built without a socket, and then each of its prefixes is sent on its own.
  const std::string whole = written(form.write, filled<R>(1));
  const R before = filled<R>(500);
  Loopback link;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    // The prefix goes out as its own framed message, so the reader meets the end of the message
    // part-way through a field.
    link.deliver(std::string_view(whole).substr(0, length));
    R received = before;
    try {
      form.read(received, link.receiver);
      // Reaching this line means a truncated message was accepted as a whole record.
      ADD_FAILURE() << R::dbTableName << " read from " << length << " of " << whole.size() << " bytes";
    } catch (const dbException& e) {
      // Only a dbException with error code 0 counts as the expected refusal; any other exception
      // leaves the test.
      EXPECT_EQ(e.getErrCode(), 0);
    }
    for (const auto& f : R::dbDescriptor().getFields())
      ASSERT_EQ(f.load(&received), f.load(&before)) << R::dbTableName << "." << f.name << " at " << length;
  }
}

template <class R> void checkWireForm(const WireForm<R>& form) {
  checkRoundTrip(form, 1);
  checkRoundTrip(form, 0);  // 255 versions, null dates and references
  checkShortMessages(form);
}

TEST(RecordWire, EveryRecordRoundTripsAndRefusesShortMessages) {
  // Each record's notOnWire set lists the fields its writer leaves out, matching the exact-byte
  // tests above; an empty set means every field travels.
  checkWireForm(WireForm<Employee>{writeEmployee, readEmployee, {"oid", "messageDate"}});
  checkWireForm(WireForm<EmpMsg>{writeEmpMsg, readEmpMsg, {"oid"}});
  checkWireForm(WireForm<Building>{writeBuilding, readBuilding, {}});
  checkWireForm(WireForm<Category>{writeCategory, readCategory, {}});
  checkWireForm(WireForm<Type>{writeType, readType, {}});
  checkWireForm(WireForm<Direction>{writeDirection, readDirection, {}});
  checkWireForm(WireForm<Detail>{writeDetail, readDetail, {}});
  checkWireForm(WireForm<District>{writeDistrict, readDistrict, {}});
  checkWireForm(WireForm<Contact>{writeContact, readContact, {}});
  checkWireForm(WireForm<Event>{writeEvent, readEvent, {}});
  checkWireForm(WireForm<Property>{writeProperty, readProperty,
                                   {"oid", "averagePrice", "averageReal", "contacts", "events"}});
  checkWireForm(WireForm<History>{writeHistory, readHistory, {"oid", "contacts", "events"}});
  checkWireForm(WireForm<Rent>{writeRent, readRent, {"oid", "events"}});
}

TEST(RecordWire, RecordsFollowEachOtherInOneMessage) {
  Loopback link;
  Contact first;
  first.name = big5("陳生");
  first.tel = "9123 4567";
  Event second;
  second.transDate = dbDateTime(1700000000);
  second.employee = dbReference<Employee>(12);
  second.description = big5("已睇樓");
  writeContact(first, link.sender);
  writeEvent(second, link.sender);
  link.deliver();
  Contact c;
  Event e;
  // The Contact read must stop right after its last terminator, or the Event read that follows
  // starts in the middle of a record.
  readContact(c, link.receiver);
  readEvent(e, link.receiver);
  EXPECT_EQ(c.name, first.name);
  EXPECT_EQ(c.tel, first.tel);
  EXPECT_EQ(e.transDate, second.transDate);
  EXPECT_EQ(e.employee, second.employee);
  EXPECT_EQ(e.description, second.description);
  // Texts read are the record's own: the next message does not change them.
  link.deliver(std::string(64, 'x'));
  EXPECT_EQ(c.name, first.name);
}

}  // namespace
