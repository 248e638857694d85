// Transactions: the read-only rule, commit and rollback, and many threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "fixture.h"

namespace {

using TransactionTest = DatabaseTest;

int countContacts() {
  dbCursor<TContact> cursor;
  return cursor.select();
}

TEST_F(TransactionTest, ReadOnlyTransactionRefusesWrites) {
  db.beginTransaction(dbSharedLock);
  try {
    db.insert(TContact{"x", ""});
    FAIL() << "no exception";
  } catch (const dbException& e) {
    EXPECT_EQ(e.getErrCode(), dbException::ReadOnlyTransaction);
  }
  EXPECT_THROW(db.beginTransaction(dbExclusiveLock), dbException);
  db.rollback();
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(countContacts(), 0);
}

TEST_F(TransactionTest, CommitKeepsAndRollbackDiscards) {
  db.insert(TContact{"kept", ""});
  EXPECT_TRUE(db.inWriteTransaction()) << "a write outside a transaction begins one";
  db.commit();
  db.beginTransaction(dbExclusiveLock);
  db.insert(TContact{"dropped", ""});
  db.rollback();
  db.commit();  // nothing open: no-op
  dbCursor<TContact> cursor;
  ASSERT_EQ(cursor.select(), 1);
  EXPECT_EQ(cursor->name, "kept");
}

TEST_F(TransactionTest, ReaderIsNotBlockedByAnOpenWriter) {
  db.beginTransaction(dbExclusiveLock);
  db.insert(TContact{"new", ""});
  int seenDuring = -1;
  std::thread reader([&] {
    db.beginTransaction(dbSharedLock);
    seenDuring = countContacts();
    db.commit();
    db.detach();
  });
  reader.join();
  db.commit();
  EXPECT_EQ(seenDuring, 0);
  EXPECT_EQ(countContacts(), 1);
}

TEST_F(TransactionTest, ReadersHoldTheirTransactionsTogether) {
  db.insert(TContact{"a", ""});
  db.commit();
  constexpr int readers = 4;
  std::barrier allInside(readers);
  std::atomic<int> seen{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < readers; ++i)
    threads.emplace_back([&] {
      db.beginTransaction(dbSharedLock);
      seen += countContacts();
      allInside.arrive_and_wait();  // every reader is inside its transaction here
      db.commit();
      db.detach();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(seen, readers);
}

// Writers add a contact and count it in a counter row in one transaction;
// readers check in their snapshot that both agree.
TEST_F(TransactionTest, EightThreadsWriteAndReadAtOnce) {
  auto counter = db.insert(TDistrict{"counter", 0});
  db.commit();
  constexpr int writers = 4, readers = 4, rounds = 60;
  std::atomic<int> failures{0}, mismatches{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      for (int i = 0; i < rounds; ++i) {
        try {
          db.beginTransaction(dbExclusiveLock);
          TDistrict d;
          db.get(counter, d);
          d.oid += 1;
          db.update(counter, d);
          db.insert(TContact{"w" + std::to_string(w), std::to_string(i)});
          db.commit();
        } catch (const dbException& e) {
          ++failures;
          ADD_FAILURE() << e.getMsg();
          db.rollback();
        }
      }
      db.detach();
    });
  for (int r = 0; r < readers; ++r)
    threads.emplace_back([&] {
      for (int i = 0; i < rounds; ++i) {
        try {
          db.beginTransaction(dbSharedLock);
          TDistrict d;
          db.get(counter, d);
          if (countContacts() != d.oid) ++mismatches;
          db.commit();
        } catch (const dbException& e) {
          ++failures;
          ADD_FAILURE() << e.getMsg();
          db.rollback();
        }
      }
      db.detach();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(mismatches, 0);
  TDistrict d;
  ASSERT_TRUE(db.get(counter, d));
  EXPECT_EQ(d.oid, writers * rounds);
  EXPECT_EQ(countContacts(), writers * rounds);
}

}  // namespace
