// Cursors that keep their row index: paging goes straight to a row and a row
// beyond the selection is refused, with or without a condition.
#include <string>

#include <gtest/gtest.h>

#include "shared/format/concat.h"
#include "shared/records/building.h"
#include "shared/records/tolvar_cursor.h"
#include "support/temp_database.h"

namespace {

// Buildings are named b0, b1, ... with years 2000, 2001, ..., and refs_ keeps their references in
// insert order.
class TolvarCursor : public TempDatabaseTest {
 protected:
  void insertBuildings(int count) {
    for (int i = 0; i < count; ++i) {
      Building b;
      b.name = concat({"b", std::to_string(i)});
      b.year = static_cast<int16_t>(2000 + i);
      refs_.push_back(db_.insert(b));
    }
  }
  std::vector<dbReference<Building>> refs_;
};

// "some" holds years 2001 to 2004 in descending order, so index 0 is b4 and index 3 is b1. A seek
// to the size or beyond returns false and leaves the position where it was.
TEST_F(TolvarCursor, SeekAnswersExactlyWhetherTheRowExists) {
  insertBuildings(5);
  tolvarCursor<Building> all;
  tolvarCursor<Building> some;
  ASSERT_EQ(all.select(), 5);
  ASSERT_EQ(some.select("year >= 2001 order by year desc"), 4);
  for (tolvarCursor<Building>* c : {&all, &some}) {
    int size = c->getNumberOfRecords();
    EXPECT_TRUE(c->seek(0));
    EXPECT_EQ(c->position(), 0u);
    EXPECT_TRUE(c->seek(size - 1));
    EXPECT_EQ(c->position(), static_cast<uint32_t>(size - 1));
    EXPECT_FALSE(c->seek(size)) << "one past the end";
    EXPECT_FALSE(c->seek(1000));
    EXPECT_EQ(c->position(), static_cast<uint32_t>(size - 1)) << "a refused seek does not move";
  }
  EXPECT_EQ(all.at(3)->name, "b3");
  EXPECT_EQ(all.currentId(), refs_[3]);
  EXPECT_EQ(some.at(0)->name, "b4");
  EXPECT_EQ(some.at(3)->name, "b1");
  EXPECT_EQ(some.at(4), nullptr);
}

// next on the last row returns null and stays on it. A new select puts the position back at 0.
TEST_F(TolvarCursor, StepsKeepThePositionAndSelectResetsIt) {
  insertBuildings(3);
  tolvarCursor<Building> c;
  ASSERT_EQ(c.select(), 3);
  EXPECT_EQ(c.currentRecord().name, "b0");
  ASSERT_NE(c.next(), nullptr);
  ASSERT_NE(c.next(), nullptr);
  EXPECT_EQ(c.position(), 2u);
  EXPECT_EQ(c.next(), nullptr);
  EXPECT_EQ(c.position(), 2u);
  EXPECT_EQ(c->name, "b2");
  ASSERT_NE(c.prev(), nullptr);
  EXPECT_EQ(c.position(), 1u);
  EXPECT_EQ(c->name, "b1");

  ASSERT_EQ(c.select("year = 2002"), 1);
  EXPECT_EQ(c.position(), 0u);
  EXPECT_EQ(c->name, "b2");
  EXPECT_EQ(c.prev(), nullptr);
}

// Removing the last row leaves nothing current until a seek. After removeAllSelected the position
// is 0, and no row 0 is left to seek to.
TEST_F(TolvarCursor, RemovalsKeepThePositionOnTheRowThatIsCurrent) {
  insertBuildings(3);
  tolvarCursor<Building> c(dbCursorForUpdate);
  ASSERT_EQ(c.select(), 3);
  ASSERT_TRUE(c.seek(2));
  c.remove();  // the last row goes: nothing is current any more
  EXPECT_EQ(c.get(), nullptr);
  ASSERT_TRUE(c.seek(1));
  EXPECT_EQ(c.position(), 1u);
  EXPECT_EQ(c->name, "b1");
  c.removeAllSelected();
  EXPECT_EQ(c.position(), 0u);
  EXPECT_FALSE(c.seek(0));
}

TEST_F(TolvarCursor, EmptySelectionHasNoCurrentRecord) {
  tolvarCursor<Building> c;
  EXPECT_EQ(c.select(), 0);
  EXPECT_FALSE(c.seek(0));
  EXPECT_EQ(c.at(0), nullptr);
  EXPECT_EQ(c.get(), nullptr);
  EXPECT_TRUE(c.currentId().isNull());
  // On an empty selection, currentRecord throws a dbException whose code is 0 instead of returning
  // a record.
  try {
    c.currentRecord();
    FAIL() << "no exception";
  } catch (const dbException& e) {
    EXPECT_EQ(e.getErrCode(), 0);
  }
}

TEST_F(TolvarCursor, UpdateWritesTheRowAtThePosition) {
  insertBuildings(3);
  {
    tolvarCursor<Building> c(dbCursorForUpdate);
    c.select();
    ASSERT_NE(c.at(1), nullptr);
    c->remark = "changed";
    c.update();
  }
  Building b;
  ASSERT_TRUE(db_.get(refs_[1], b));
  EXPECT_EQ(b.remark, "changed");
}

}  // namespace
