// Transactions: the read-only rule, commit and rollback, and many threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>

#include "fixture.h"
#include "shared/format/concat.h"
#include "support/wait_until.h"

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
          db.insert(TContact{concat({"w", std::to_string(w)}), std::to_string(i)});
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

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A budget on a transaction's work interrupts a like that backtracks over a
// long text inside one step, and refuses every later statement of that
// transaction, a write included; waiting for another writer's lock does not
// count. The next transaction has the whole budget again, and a thread
// without a budget is never interrupted.
TEST_F(TransactionTest, WorkPastItsTimeLimitIsInterruptedAndNothingIsKept) {
  TContact longText{std::string(300000, 'a'), "1"};
  db.insert(longText);
  db.insert(longText);
  db.commit();
  const std::string slowCondition = "name like '%" + std::string(1000, 'a') + "b'";
  db.setWorkTimeLimit(300ms);

  db.beginTransaction(dbExclusiveLock);
  db.insert(TContact{"dropped", "2"});
  const auto start = Clock::now();
  dbCursor<TContact> cursor;
  for (int i = 0; i < 20; ++i) {  // twenty cursors' worth of searching without the budget
    try {
      cursor.select(dbQuery(slowCondition.c_str()));
    } catch (const dbException& e) {
      EXPECT_EQ(e.getErrCode(), dbException::DatabaseError);
      break;
    }
  }
  EXPECT_LT(Clock::now() - start, 10s);
  EXPECT_THROW(db.insert(TContact{"late", "3"}), dbException);
  EXPECT_THROW(cursor.select(dbQuery("tel = '1'")), dbException);
  db.rollback();

  db.beginTransaction(dbSharedLock);
  EXPECT_EQ(cursor.select(dbQuery("tel = '1'")), 2);
  EXPECT_EQ(countContacts(), 2);
  db.commit();

  db.beginTransaction(dbExclusiveLock);  // another thread waits for this writer longer than its budget
  std::atomic<bool> otherAsked{false}, otherWrote{false};
  Clock::duration otherWaited{};
  std::thread other([&] {
    db.setWorkTimeLimit(300ms);
    const auto asked = Clock::now();
    otherAsked = true;
    db.beginTransaction(dbExclusiveLock);
    otherWaited = Clock::now() - asked;
    db.insert(TContact{"waited", "4"});
    db.commit();
    otherWrote = true;
    db.detach();
  });
  EXPECT_TRUE(waitUntil([&] { return otherAsked.load(); }));
  std::this_thread::sleep_for(600ms);  // twice the other's budget, from before it asked
  db.commit();
  other.join();
  EXPECT_GE(otherWaited, 600ms);
  EXPECT_TRUE(otherWrote);

  db.setWorkTimeLimit(-1ms);
  db.beginTransaction(dbSharedLock);
  std::this_thread::sleep_for(400ms);  // longer than the budget it had
  EXPECT_EQ(cursor.select(dbQuery("tel = '1'")), 2);
  db.commit();
}

// Many small statements stop as one long one does: each asks before it starts.
TEST_F(TransactionTest, ALoopOfShortStatementsStopsAtTheLimitToo) {
  const dbReference<TContact> row = db.insert(TContact{"a", "1"});
  db.commit();
  db.setWorkTimeLimit(200ms);
  db.beginTransaction(dbSharedLock);
  const auto start = Clock::now();
  auto fetchForever = [&] {
    TContact fetched;
    while (Clock::now() - start < 20s) db.get(row, fetched);
  };
  EXPECT_THROW(fetchForever(), dbException);
  EXPECT_LT(Clock::now() - start, 10s);
  db.rollback();
}

}  // namespace
