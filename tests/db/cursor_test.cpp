// Cursors, row operations and every field type against a real file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixture.h"

namespace {

using CursorTest = DatabaseTest;

// On an empty table select() returns 0, yet selectedAll() still holds. Every seek fails, get() and
// next() give null, currentOid() is 0, and reading the current record throws a dbException whose
// code is 0.
TEST_F(CursorTest, EmptySelectionHasNoRowToSeekOrRead) {
  dbCursor<TContact> cursor;
  EXPECT_EQ(cursor.select(), 0);
  EXPECT_TRUE(cursor.selectedAll());
  EXPECT_FALSE(cursor.gotoIndex(0));
  EXPECT_FALSE(cursor.gotoFirst());
  EXPECT_FALSE(cursor.gotoLast());
  EXPECT_EQ(cursor.get(), nullptr);
  EXPECT_EQ(cursor.next(), nullptr);
  EXPECT_EQ(cursor.currentOid(), 0);
  try {
    cursor.currentRecord();
    FAIL() << "no exception";
  } catch (const dbException& e) {
    EXPECT_EQ(e.getErrCode(), 0);
  }
  // Member access through -> throws as well, rather than returning a default row.
  EXPECT_THROW(cursor->name, dbException);
}

// With no condition given, the three rows come back in insertion order: a, b, c.
TEST_F(CursorTest, MovesOverTheSelectionAndSeeksAnyRow) {
  std::vector<oid_t> oids;
  for (const char* name : {"a", "b", "c"}) oids.push_back(db.insert(TContact{name, ""}).getOid());
  dbCursor<TContact> cursor;
  ASSERT_EQ(cursor.select(), 3);
  EXPECT_EQ(cursor->name, "a");
  EXPECT_EQ(cursor.next()->name, "b");
  EXPECT_EQ(cursor.next()->name, "c");
  EXPECT_EQ(cursor.next(), nullptr);
  EXPECT_EQ(cursor->name, "c") << "a failed step stays on the row";
  EXPECT_EQ(cursor.prev()->name, "b");
  // gotoIndex counts from 0, so with 3 rows only indices 0 to 2 exist.
  EXPECT_TRUE(cursor.gotoIndex(2));
  EXPECT_EQ(cursor.currentId().getOid(), oids[2]);
  EXPECT_FALSE(cursor.gotoIndex(3)) << "the row numbered by the count does not exist";
  EXPECT_TRUE(cursor.gotoIndex(0));
  EXPECT_EQ(cursor->name, "a");
  // gotoOid moves to the row with that oid and sets currentIndex to its position, here 1 for b.
  EXPECT_TRUE(cursor.gotoOid(oids[1]));
  EXPECT_EQ(cursor.currentIndex(), 1u);

  // at(reference) makes that one row the selection; an unknown one selects nothing
  EXPECT_EQ(cursor.at(dbReference<TContact>(oids[2]))->name, "c");
  EXPECT_EQ(cursor.getNumberOfRecords(), 1);
  // No row has an oid 100 past the last one, so at() returns null and leaves the selection empty.
  EXPECT_EQ(cursor.at(dbReference<TContact>(oids[2] + 100)), nullptr);
  EXPECT_TRUE(cursor.isEmpty());
}

// Each field holds a limit or an awkward value: the int16 and int8 minimums, an embedded NUL in
// remark (built with an explicit length of 3), an empty key, a date built from -1, and a reference
// to building 7, which has no row yet is stored and read back unchanged.
TEST_F(CursorTest, EveryFieldTypeStoresAndReadsBack) {
  TProperty p;
  p.building = dbReference<TBuilding>(7);
  for (oid_t o : {5, 3, 9}) p.contacts.append(dbReference<TContact>(o));
  p.floor = big5("許功");
  p.area = -32768;
  p.price = 1234.5f;
  p.createDate = dbDateTime(-1);
  p.remark = std::string("a\0b", 3);
  p.version = -128;
  p.key = "";
  p.rent = 1e-7;
  p.sold = true;
  const int8_t bytes[] = {0, -1, 0x5c, 0};
  p.raw = dbArray<int8_t>(bytes, 4);
  auto ref = db.insert(p);
  db.commit();

  TProperty back;
  ASSERT_TRUE(db.get(ref, back));
  EXPECT_EQ(back.building, p.building);
  EXPECT_EQ(back.contacts, p.contacts);
  EXPECT_EQ(back.floor, p.floor);
  EXPECT_EQ(back.area, p.area);
  EXPECT_EQ(back.price, p.price);
  EXPECT_EQ(back.createDate, p.createDate);
  EXPECT_EQ(back.remark, p.remark);
  EXPECT_EQ(back.version, p.version);
  EXPECT_EQ(back.rent, p.rent);
  EXPECT_EQ(back.sold, p.sold);
  EXPECT_EQ(back.raw, p.raw);
  // No record has the next oid, so get() returns false.
  EXPECT_FALSE(db.get(dbReference<TProperty>(ref.getOid() + 1), back));
}

// insert(10, 1) gives 1, 10, 2, 3, and remove(0) then drops the 1, so the stored order is 10, 2,
// 3.
TEST_F(CursorTest, ArraysKeepTheirOrderThroughInsertAndRemoveAtAPosition) {
  TProperty p;
  for (oid_t o : {1, 2, 3}) p.contacts.append(dbReference<TContact>(o));
  auto ref = db.insert(p);
  dbCursor<TProperty> cursor(dbCursorForUpdate);
  ASSERT_EQ(cursor.select(), 1);
  cursor->contacts.insert(dbReference<TContact>(10), 1);
  cursor->contacts.remove(0);
  cursor.update();
  TProperty back;
  ASSERT_TRUE(db.get(ref, back));
  std::vector<oid_t> order;
  for (auto r : back.contacts) order.push_back(r.getOid());
  EXPECT_EQ(order, (std::vector<oid_t>{10, 2, 3}));
}

TEST_F(CursorTest, UpdateNeedsACursorForUpdateAndRemoveMovesToTheNextRow) {
  for (const char* name : {"a", "b", "c"}) db.insert(TContact{name, ""});
  dbCursor<TContact> viewOnly;
  viewOnly.select();
  viewOnly->tel = "1";
  EXPECT_THROW(viewOnly.update(), dbException);

  dbCursor<TContact> cursor(dbCursorForUpdate);
  // Rows are ordered by name. tel is set on a, then b is removed, which leaves the cursor on c.
  // Removing c, the last row, leaves no row current, so only a survives.
  cursor.select(dbQuery("order by name"));
  cursor->tel = "123";
  cursor.update();
  cursor.next();
  cursor.remove();
  EXPECT_EQ(cursor->name, "c");
  EXPECT_EQ(cursor.getNumberOfRecords(), 2);
  cursor.remove();
  EXPECT_EQ(cursor.get(), nullptr) << "the last row removed leaves no current row";

  dbCursor<TContact> check;
  ASSERT_EQ(check.select(), 1);
  EXPECT_EQ(check->name, "a");
  EXPECT_EQ(check->tel, "123");
  check.removeAllSelected();
  EXPECT_EQ(check.select(), 0);
}

// Oids are shared across tables: the district inserted right after contact a gets a + 1. Removing
// it and committing frees nothing, and after the rollback and the reopen the next oid is still
// above b.
TEST_F(CursorTest, OidsComeFromOneSequenceAndAreNeverReused) {
  oid_t a = db.insert(TContact{"a", ""}).getOid();
  oid_t b = db.insert(TDistrict{"d", 0}).getOid();
  db.remove(dbReference<TDistrict>(b));
  db.commit();
  oid_t c = db.insert(TContact{"c", ""}).getOid();
  db.rollback();
  db.close();
  ASSERT_TRUE(db.open("Test", folder.file("test.db").c_str()));
  oid_t d = db.insert(TContact{"d", ""}).getOid();
  db.commit();
  EXPECT_GT(a, 0);
  EXPECT_EQ(b, a + 1);
  EXPECT_GT(c, b);
  EXPECT_GT(d, b);
  dbCursor<TContact> cursor;
  EXPECT_EQ(cursor.select(), 2) << "the rolled back insert is gone";
}

// A rule's lookup by an indexed key reuses one prepared statement: each run
// must see its own values only, and select exactly what select() does.
TEST_F(CursorTest, AnIndexedKeyLookupSelectsWhatTheSameConditionSelects) {
  const std::string backslashed = big5("許功");  // second bytes are backslashes
  for (const auto& [building, floor] : std::vector<std::pair<oid_t, std::string>>{
           {7, "1"}, {7, "1"}, {7, "2"}, {8, "1"}, {7, backslashed}, {7, "it's"}}) {
    TProperty p;
    p.building = dbReference<TBuilding>(building);
    p.floor = floor;
    db.insert(p);
  }
  struct Case {
    oid_t building;
    std::string floor;
    int rows;
  };
  // The final case repeats the first, so a rerun of the reused statement after other values must
  // again find exactly 2 rows.
  for (const Case& c : std::vector<Case>{{7, "1", 2}, {8, "1", 1}, {7, "3", 0}, {9, "1", 0}, {7, backslashed, 1},
                                         {7, "it's", 1}, {7, "1", 2}}) {
    dbQuery flat;
    // Values are bound, not written into the condition's text, so the quote in it's and the
    // backslash bytes reach the condition intact.
    flat.add("building = ").bind(static_cast<int64_t>(c.building)).add(" and floor = ").bind(c.floor);
    dbCursor<TProperty> planned, byKey;
    planned.select(flat);
    ASSERT_EQ(byKey.selectForRule(flat), c.rows) << c.building << " " << c.floor;
    // Both cursors advance together, so the rule lookup must match select() row for row and in the
    // same order.
    for (int i = 0; i < c.rows; ++i, planned.gotoNext(), byKey.gotoNext()) {
      EXPECT_EQ(byKey.currentOid(), planned.currentOid());
      EXPECT_EQ(byKey->floor, c.floor);
    }
  }
  dbCursor<TProperty> malformed;
  // A condition that does not parse makes selectForRule return 0 rather than throw.
  EXPECT_EQ(malformed.selectForRule(dbQuery("building = = 7")), 0);
}

}  // namespace
