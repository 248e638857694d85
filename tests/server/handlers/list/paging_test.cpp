// Paging of the long lists, shown on the building list: the total first,
// at most one page from the offset, at least one row below the total.
#include <set>

#include "list_fixture.h"
#include "shared/format/concat.h"
#include "support/wire_bytes.h"

namespace listtest {
namespace {

class Paging : public ListServer {
 protected:
  void storeBuildings(int n, const std::string& name = {}) {
    for (int i = 0; i < n; ++i) {
      Building b;
      // Names B1000 to B1099 all have the same width, so their text order is the order they were
      // stored in.
      b.name = name.empty() ? concat({"B", std::to_string(1000 + i)}) : name;
      b.id = std::to_string(i);
      store(b);
    }
  }
  // Column 3 of a building row is its name, which is what HundredRowsComeInPagesOf32ThenTheRest
  // reads back in order.
  Reply page(int32_t offset, int8_t sort = 3) {
    return list(BuildingListRequest{.condition = "", .sort = sort, .offset = offset});
  }
};

// With the default page size of 32, offsets 0, 32 and 64 each give 32 rows and offset 96 gives the
// last 4 (100 - 96).
TEST_F(Paging, HundredRowsComeInPagesOf32ThenTheRest) {
  storeBuildings(100);
  std::vector<std::string> names;
  for (int32_t offset : {0, 32, 64, 96}) {
    Reply reply = page(offset);
    EXPECT_EQ(reply.total, 100);
    EXPECT_EQ(reply.rows.size(), offset == 96 ? 4u : 32u) << "offset " << offset;
    EXPECT_TRUE(reply.complete);
    for (const auto& n : reply.column(3)) names.push_back(n);
  }
  ASSERT_EQ(names.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(names[i], concat({"B", std::to_string(1000 + i)}));
}

// Every offset that is out of range still reports the total of 5 with no rows in a complete reply.
TEST_F(Paging, OffsetsAtOrBeyondTheTotalOrNegativeGiveNoRows) {
  storeBuildings(5);
  for (int32_t offset : {5, 6, 1000, -1, INT32_MIN}) {
    Reply reply = page(offset);
    EXPECT_EQ(reply.total, 5) << offset;
    EXPECT_TRUE(reply.rows.empty()) << offset;
    EXPECT_TRUE(reply.complete) << offset;
  }
}

// Page sizes of 0 and -4 each behave as 1: with 3 rows, offset 2 still gives one row and offset 3
// gives none; setting 2 afterwards shows the size is read again on each request.
TEST_F(Paging, APageSizeBelowOneStillGivesOneRow) {
  storeBuildings(3);
  for (int32_t size : {0, -4}) {
    handlers.setListPageSize(size);
    EXPECT_EQ(page(0).rows.size(), 1u);
    EXPECT_EQ(page(2).rows.size(), 1u);
    EXPECT_TRUE(page(3).rows.empty());
  }
  handlers.setListPageSize(2);
  EXPECT_EQ(page(0).rows.size(), 2u);
  EXPECT_EQ(page(2).rows.size(), 1u);
}

// Fifty equal names in pages of 7 need offsets 0 through 49, eight pages with one row in the last;
// in both directions the rows must add up to 50 and their oids must all differ.
TEST_F(Paging, EqualSortKeysArePagedWithoutRepeatsOrGaps) {
  storeBuildings(50, "SAME");
  handlers.setListPageSize(7);
  for (int8_t sort : {3, -3}) {
    std::set<std::string> seen;
    std::size_t rows = 0;
    for (int32_t offset = 0; offset < 50; offset += 7) {
      Reply reply = page(offset, sort);
      EXPECT_EQ(reply.total, 50);
      for (const auto& oid : reply.column(0)) seen.insert(oid);
      rows += reply.rows.size();
    }
    EXPECT_EQ(rows, 50u);
    EXPECT_EQ(seen.size(), 50u);
  }
}

// Each of these conditions yields a complete reply with total 0, and the plain page afterwards
// shows the connection still serves the full 3 rows.
TEST_F(Paging, AMalformedConditionSelectsNothingAndKeepsTheConnection) {
  storeBuildings(3);
  for (const char* condition : {"name like 'O'Brien'", "name like", "nosuchfield = 1", "password = 'x'"}) {
    Reply reply = list(BuildingListRequest{.condition = condition, .sort = 3, .offset = 0});
    EXPECT_EQ(reply.total, 0) << condition;
    EXPECT_TRUE(reply.rows.empty());
    EXPECT_TRUE(reply.complete);
  }
  EXPECT_EQ(page(0).total, 3);
}

TEST_F(Paging, AnUnknownListNameGetsTheEndMarkerAlone) {
  storeBuildings(1);
  for (const char* name : {"Contact", "building", "Event", ""}) {
    // A list name the server does not know is answered with the single zero end marker, and the
    // i32 after it is never read.
    ASSERT_TRUE(sendRaw(Bytes().text(name).i32(7).s));  // whatever follows is not read
    EXPECT_EQ(lastBody(), std::string(1, '\0')) << name;
  }
  EXPECT_TRUE(connectionOpen());
}

TEST_F(Paging, ARequestCutShortEndsTheConnectionWithoutReply) {
  storeBuildings(1);
  // A building request that stops before its offset gets no reply, so sendRaw reports failure.
  EXPECT_FALSE(sendRaw(Bytes().text("Building").text("").i8(3).s));  // the offset is missing
}

}  // namespace
}  // namespace listtest
