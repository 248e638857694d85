// Committed pages reach the database file from the write-ahead log on a
// thread of their own, and a commit once acknowledged survives the process
// being killed at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "fixture.h"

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
