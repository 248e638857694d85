// Committed pages reach the database file from the write-ahead log on a
// thread of their own, the log stays within its bound under a stream of
// commits, and a commit once acknowledged survives the process being killed
// at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "support/outside_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(LogCopy, CommitsThatFillTheLogAreCopiedIntoTheFileWithoutAnotherCommit) {
  TempFolder folder;
  const std::string file = folder.file("log.db");
  dbDatabase db;
  ASSERT_TRUE(db.open("Log", file.c_str()));
  const auto before = std::filesystem::file_size(file);
  // Far more pages than the log holds before a copy is due.
  TProperty p;
  p.remark = std::string(3000, 'r');
  for (int i = 0; i < 3000; ++i) {
    db.insert(p);
    db.commit();
  }
  // The copy runs on its own: wait for its result, not for a time.
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (std::filesystem::file_size(file) <= before && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(std::filesystem::file_size(file), before) << "the log was not copied into the file within a minute";
  db.close();
}

std::uintmax_t sizeOrZero(const std::string& file) {
  std::error_code absent;
  const auto size = std::filesystem::file_size(file, absent);
  return absent ? 0 : size;
}

// A property with its contacts, as one command of a seeding stores it.
void insertPropertyWithContacts(dbDatabase& db, int writer, int i) {
  TProperty p;
  for (int c = 0; c < 4; ++c) {
    TContact contact;
    contact.name = "contact " + std::to_string(writer) + "-" + std::to_string(i) + "-" + std::to_string(c);
    contact.tel = std::to_string(90000000 + i);
    p.contacts.append(db.insert(contact));
  }
  p.area = static_cast<int16_t>(i % 3000);
  p.floor = std::to_string(i % 40);
  p.remark = "remark of property " + std::to_string(i) + std::string(200, 'r');
  db.insert(p);
}

// A reader of the process's own: one short read transaction after another
// for as long as `on` holds, as the server's commands read.
std::thread readingWhile(dbDatabase& db, const std::atomic<bool>& on) {
  return std::thread([&db, &on] {
    db.attach();
    while (on) {
      db.beginTransaction(dbSharedLock);
      dbCursor<TProperty> rows;
      rows.select(dbQuery("area = 7"));
      db.commit();
    }
    db.detach();
  });
}

TEST(LogCopy, AStreamOfCommitsFromSeveralWritersNeverTakesTheLogPastItsBound) {
  TempFolder folder;
  const std::string file = folder.file("stream.db");
  constexpr std::int64_t bound = 4 * 1024 * 1024;
  dbDatabase db;
  db.setLogBound(bound);
  ASSERT_TRUE(db.open("Stream", file.c_str()));

  // An agency's seeding of 20,000 properties, with their contacts, from four
  // writers, while a reader keeps reading. Ten properties a commit: every
  // commit waits for the disk, and the log's growth is in the pages.
  constexpr int writers = 4, commitsPerWriter = 500, propertiesPerCommit = 10;
  std::atomic<bool> writing{true};
  std::atomic<std::uintmax_t> largestLog{0};
  std::atomic<int> samples{0};
  std::thread sampler([&] {
    while (writing) {
      largestLog = std::max<std::uintmax_t>(largestLog, sizeOrZero(file + "-wal"));
      ++samples;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::thread reader = readingWhile(db, writing);
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      db.attach();
      for (int i = 0; i < commitsPerWriter; ++i) {
        db.beginTransaction(dbExclusiveLock);
        for (int p = 0; p < propertiesPerCommit; ++p) insertPropertyWithContacts(db, w, i * propertiesPerCommit + p);
        db.commit();
      }
      db.detach();
    });
  for (auto& t : threads) t.join();
  writing = false;
  reader.join();
  sampler.join();

  // The commit that reaches the bound empties the log before the next one
  // writes: the file holds at most the bound and one commit's pages.
  constexpr std::uintmax_t oneCommit = 1024 * 1024;
  EXPECT_GT(samples.load(), 100);
  EXPECT_LE(largestLog.load(), static_cast<std::uintmax_t>(bound) + oneCommit);
  db.beginTransaction(dbSharedLock);
  dbCursor<TProperty> rows;
  EXPECT_EQ(rows.select(), writers * commitsPerWriter * propertiesPerCommit);
  db.commit();
  db.close();
}

TEST(LogCopy, AReaderOutsideHoldingTheLogNeverStallsASaveAndTheLogIsEmptiedOnceItHasGone) {
  TempFolder folder;
  const std::string file = folder.file("held.db");
  OutsideReader reader(file, "TProperty");
  constexpr std::int64_t bound = 4 * 1024 * 1024;
  dbDatabase db;
  db.setLogBound(bound);
  // Commits that leave their sync to the copy: what is measured is a wait
  // for the reader, not for a disk that other tests keep busy.
  ASSERT_TRUE(db.open("Held", file.c_str(), -1, 1));
  insertPropertyWithContacts(db, 0, 0);
  db.commit();
  ASSERT_TRUE(reader.hold());

  // Four writers take the log well past its bound while the reader holds its
  // snapshot, and a reader of the server's own keeps reading throughout. A
  // save that waited for the outside reader would take seconds; one that
  // does not takes milliseconds: a second is far from both.
  const std::string log = file + "-wal";
  constexpr std::uintmax_t wellPastTheBound = 3 * bound;
  constexpr int writers = 4, mostCommitsPerWriter = 2000;
  std::atomic<bool> reading{true};
  std::thread ownReader = readingWhile(db, reading);
  std::atomic<int> stored{1};
  std::atomic<Clock::duration::rep> longestCommit{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      db.attach();
      for (int i = 0; i < mostCommitsPerWriter && sizeOrZero(log) < wellPastTheBound; ++i) {
        const auto began = Clock::now();
        db.beginTransaction(dbExclusiveLock);
        for (int p = 0; p < 10; ++p) insertPropertyWithContacts(db, w, i * 10 + p);
        db.commit();
        const auto took = (Clock::now() - began).count();
        for (auto longest = longestCommit.load(); took > longest && !longestCommit.compare_exchange_weak(longest, took);) {
        }
        stored += 10;
      }
      db.detach();
    });
  for (auto& t : threads) t.join();
  EXPECT_GE(sizeOrZero(log), wellPastTheBound) << "the writers did not take the log past its bound";
  EXPECT_LT(Clock::duration(longestCommit.load()), std::chrono::seconds(1)) << "a save waited for the reader";

  // Once the outside reader has gone, the commits that follow empty the log.
  EXPECT_TRUE(reader.release());
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (sizeOrZero(log) > static_cast<std::uintmax_t>(bound) && Clock::now() < deadline) {
    insertPropertyWithContacts(db, writers, stored++);
    db.commit();
  }
  EXPECT_LE(sizeOrZero(log), static_cast<std::uintmax_t>(bound)) << "the log was not emptied within a minute";
  reading = false;
  ownReader.join();
  db.beginTransaction(dbSharedLock);
  dbCursor<TProperty> rows;
  EXPECT_EQ(rows.select(), stored.load()) << "a save was lost";
  db.commit();
  db.close();
}

TEST(LogCopy, AnAcknowledgedCommitSurvivesAKillOfTheProcess) {
  TempFolder folder;
  const std::string file = folder.file("killed.db");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    dbDatabase db;
    if (!db.open("Killed", file.c_str())) _exit(2);
    TProperty p;
    for (int i = 0; i < 1500; ++i) {  // past a copy of the log too
      p.area = static_cast<int16_t>(i);
      db.insert(p);
      db.commit();
    }
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  dbDatabase db;
  ASSERT_TRUE(db.open("Killed", file.c_str()));
  db.beginTransaction(dbSharedLock);
  dbCursor<TProperty> rows;
  EXPECT_EQ(rows.select(), 1500);
  EXPECT_EQ(rows.select(dbQuery("area = 1499")), 1);
  db.commit();
}

}  // namespace
