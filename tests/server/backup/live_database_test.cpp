// Archives of the live server database: taken while clients write, restored
// only from a sound archive, never written over the database itself.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "db/db.h"
#include "server/backup/backup_file.h"
#include "server/backup/database_archive.h"
#include "server/backup/live_database_backup.h"
#include "server/backup/staged_restore.h"
#include "server_database_fixture.h"
#include "support/posix_locks.h"
#include "support/wait_until.h"

namespace fs = std::filesystem;

namespace {

// A row type registered through dbFieldList as table TestNote with two integer columns, the
// writer's number and its sequence number.
struct TestNote {
  static constexpr const char* dbTableName = "TestNote";
  static const dbTableDescriptor& dbDescriptor() {
    static const dbTableDescriptor table =
        dbFieldList<TestNote>().field("writer", &TestNote::writer).field("seq", &TestNote::seq).table();
    return table;
  }
  int32_t writer = 0;
  int32_t seq = 0;
};
// Builds the descriptor during static initialisation, before any test uses the table.
[[maybe_unused]] const dbTableDescriptor& noteTable = TestNote::dbDescriptor();

class LiveDatabaseTest : public ServerDatabaseTest {
 protected:
  // Each note is inserted and committed in its own exclusive-lock transaction.
  void addNote(int32_t writer, int32_t seq) {
    db->beginTransaction(dbExclusiveLock);
    db->insert(TestNote{writer, seq});
    db->commit();
  }
  // Counts rows through a view-only cursor inside a shared-lock transaction, and commits to end
  // the read.
  int notes() {
    db->beginTransaction(dbSharedLock);
    dbCursor<TestNote> rows(dbCursorViewOnly, db.get());
    const int count = rows.select();
    db->commit();
    return count;
  }
  // Reads the whole file as bytes; an unreadable file gives an empty string.
  static std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // True when no entry in the test folder has a name starting with ".restore-", the staging folder
  // of a restore.
  bool noStagingLeft() const {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().starts_with(".restore-")) return false;
    return true;
  }
};

TEST_F(LiveDatabaseTest, AnArchiveTakenWhileEightClientsWriteHoldsEveryEarlierCommit) {
  constexpr int writers = 8;
  constexpr int mostNotes = 400;
  // committed[w] holds the last sequence number writer w committed; the main thread reads it while
  // the writer runs.
  std::array<std::atomic<int>, writers> committed {};
  std::atomic<bool> stop {false};
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([&, w] {
      // Each thread attaches before using the shared database and detaches when done.
      db->attach();
      for (int seq = 1; seq <= mostNotes && !stop; ++seq) {
        db->beginTransaction(dbExclusiveLock);
        db->insert(TestNote{w, seq});
        db->commit();
        // The value is stored only after the commit, so it never exceeds what is committed.
        committed[w] = seq;
      }
      db->detach();
    });
  }
  // Every writer has committed something before the backup begins.
  for (int w = 0; w < writers; ++w)
    EXPECT_TRUE(waitUntil([&] { return committed[w] >= 3; })) << "writer " << w << " never committed";
  // The commits known before the archive starts; the archive must hold at least these, and may
  // hold more that arrived during the run.
  std::array<int, writers> before {};
  for (int w = 0; w < writers; ++w) before[w] = committed[w];

  TBackupFile backup;
  const bool written = writeLiveDatabaseArchive(backup, *db, file("Kestrelon0.tbk"));
  // Writers are stopped only after the archive is written, so they keep committing throughout the
  // backup.
  stop = true;
  for (std::thread& t : threads) t.join();
  ASSERT_TRUE(written);

  const ExtractedDatabase copy = extractDatabase(file("Kestrelon0.tbk"), file("check"), "Kestrelon.mem");
  ASSERT_TRUE(copy.sound) << copy.problem;
  for (int w = 0; w < writers; ++w) {
    const std::string newest =
        queryText(copy.path, "SELECT max(seq) FROM TestNote WHERE writer = " + std::to_string(w));
    // A writer with no rows in the copy gives an empty result, counted as zero.
    EXPECT_GE(std::stoi(newest.empty() ? "0" : newest), before[w]) << "writer " << w;
  }
}

// Naming the live file or its -wal or -shm file as the archive is refused, and the database keeps
// its row and stays sound; the silent OnError handler only swallows the error events.
TEST_F(LiveDatabaseTest, TheDatabaseAndItsSideFilesAreNeverTheArchive) {
  addNote(1, 1);
  const std::string original = bytesOf(liveFile());
  for (const char* suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    TBackupFile backup;
    backup.OnError = [](TBackupFile&, int, const std::string&) {};
    EXPECT_FALSE(writeLiveDatabaseArchive(backup, *db, liveFile() + suffix));
  }
  EXPECT_EQ(notes(), 1);
  EXPECT_TRUE(isSoundDatabase(liveFile()));
}

TEST_F(LiveDatabaseTest, ARestoreGivesBackTheDataAsItWasAtTheBackup) {
  addNote(1, 1);
  addNote(1, 2);
  TBackupFile backup;
  ASSERT_TRUE(writeLiveDatabaseArchive(backup, *db, file("Kestrelon0.tbk")));
  addNote(1, 3);

  {
    // StagedRestore checks the archive in a staging area and leaves the live database alone until
    // replaceLiveDatabase, which needs the database closed first.
    StagedRestore staged(file("Kestrelon0.tbk"), liveFile());
    ASSERT_TRUE(staged.sound()) << staged.problem();
    EXPECT_EQ(notes(), 3) << "the live database is untouched until it is closed";
    db->close();
    ASSERT_TRUE(staged.replaceLiveDatabase()) << staged.problem();
    // No log is left beside the restored file, so the old database's log cannot be read together
    // with it.
    EXPECT_FALSE(fs::exists(liveFile() + "-wal"));
  }

  // A new tolvarDatabase opens the restored file by name; the note added after the archive is
  // gone.
  db = std::make_unique<tolvarDatabase>();
  ASSERT_TRUE(db->open("Kestrelon"));
  EXPECT_EQ(notes(), 2);
  // The staging folder is gone once the StagedRestore has left scope.
  EXPECT_TRUE(noStagingLeft());
}

// The live database or a side file of it, picked as the archive to restore
// from, is refused unread: opening and closing it beside SQLite would drop
// SQLite's locks, and a reader from outside could then remove the log.
TEST_F(LiveDatabaseTest, TheLiveDatabasePickedAsTheArchiveIsRefusedUnread) {
  addNote(1, 1);
  // The SQLite locks must stand before and after each refused restore, showing the live file was
  // not opened from outside.
  ASSERT_TRUE(sqliteLocksStand(liveFile()));
  for (const char* suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    {
      // The block ends each StagedRestore before the lock check, so its cleanup has run.
      StagedRestore staged(liveFile() + suffix, liveFile());
      EXPECT_FALSE(staged.sound());
      EXPECT_FALSE(staged.problem().empty());
      EXPECT_FALSE(staged.replaceLiveDatabase());
    }
    EXPECT_TRUE(sqliteLocksStand(liveFile()));
  }
  EXPECT_EQ(notes(), 1);
  EXPECT_TRUE(noStagingLeft());
}

TEST_F(LiveDatabaseTest, ADamagedOrForeignArchiveLeavesTheDatabaseAsItWas) {
  addNote(1, 1);
  TBackupFile backup;
  ASSERT_TRUE(writeLiveDatabaseArchive(backup, *db, file("good.tbk")));
  const std::string good = bytesOf(file("good.tbk"));

  // A database file whose pages past the first are garbage.
  fs::create_directories(folder / "broken");
  const std::string brokenDb = file("broken/Kestrelon.mem");
  {
    const ExtractedDatabase copy = extractDatabase(file("good.tbk"), file("broken"), "Kestrelon.mem");
    ASSERT_TRUE(copy.sound);
    std::string bytes = bytesOf(brokenDb);
    // More than two pages are needed so the damage below leaves the first page whole and ruins the
    // rest.
    ASSERT_GT(bytes.size(), 8192u);
    // Every byte from 4096 on is replaced by a varying pattern, so the file still starts like a
    // database but its later pages are garbage.
    for (std::size_t at = 4096; at < bytes.size(); ++at) bytes[at] = static_cast<char>(at * 131);
    writeBytes(brokenDb, bytes);
  }
  writeBytes(file("other.txt"), "not the database");

  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  // Each case builds a different unusable archive; every one must be refused with a problem text
  // and leave the live database, its row and the folder as they were.
  const Case cases[] = {
      {"truncated", [&](const std::string& p) { writeBytes(p, good.substr(0, good.size() / 2)); }},
      {"empty", [&](const std::string& p) { writeBytes(p, ""); }},
      {"foreign", [&](const std::string& p) { writeBytes(p, "PK\3\4 a zip file, not an archive"); }},
      {"without the database",
       [&](const std::string& p) { ASSERT_TRUE(TBackupFile().BackupSources({{file("other.txt"), file("other.txt")}}, p)); }},
      {"corrupt database",
       [&](const std::string& p) { ASSERT_TRUE(TBackupFile().BackupSources({{liveFile(), brokenDb}}, p)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = file(std::string(c.name) + ".tbk");
    c.make(archive);
    {
      StagedRestore staged(archive, liveFile());
      EXPECT_FALSE(staged.sound());
      EXPECT_FALSE(staged.problem().empty());
      EXPECT_FALSE(staged.replaceLiveDatabase());
    }
    EXPECT_EQ(notes(), 1);
    EXPECT_TRUE(noStagingLeft());
  }
  EXPECT_TRUE(isSoundDatabase(liveFile()));
}

}  // namespace
