// Writing archives: which files are taken, and a failed or refused run never
// costs the previous archive or a database's files.
#include <sqlite3.h>

#include "backup_fixture.h"
#include "platform/archive_flag.h"
#include "server/backup/database_archive.h"
#include "server/backup/file_list.h"

namespace {

// Expands with a filter that accepts every file, so each test sees exactly what the patterns match
// and nothing is dropped by the filter.
std::vector<std::string> expand(const std::vector<std::string>& patterns) {
  return expandFilePatterns(patterns, [](const std::string&) { return true; });
}

// A trailing word " /s", set apart by a space, makes the pattern also search subfolders at any
// depth, and the expected order (deepest file first here) is part of what is compared.
TEST_F(BackupTest, SubfoldersOnlyWithATrailingWord) {
  const std::string top = write("d/a.txt", "1");
  const std::string inS = write("d/s/b.txt", "2");
  const std::string deep = write("d/s/t/c.txt", "3");
  // The .bin file sits beside c.txt so that the *.txt patterns must leave it out.
  write("d/s/t/c.bin", "4");
  EXPECT_EQ(expand({path("d/*.txt /s")}), (std::vector<std::string> {deep, inS, top}));
  EXPECT_EQ(expand({path("d/s/*.txt")}), std::vector<std::string> {inS});  // "/s" inside a path
  // "/s" glued to the pattern with no space is not the subfolder word, and such a pattern matches
  // nothing.
  EXPECT_EQ(expand({path("d/*.txt/s")}), std::vector<std::string> {});
  // A file named on its own and also matched by a wildcard appears in the result only once.
  EXPECT_EQ(expand({path("d/a.txt"), path("d/*.*")}), std::vector<std::string> {top});  // listed once
}

// Calling Stop from the progress callback ends the run with a false result and no error event, and
// leaves only the earlier archive in the folder, byte for byte.
TEST_F(BackupTest, StopEndsTheRunAndKeepsTheOldArchive) {
  // The random content is large enough to need more than two progress calls, so the run is still
  // going when Stop is called.
  const std::string file = write("src/a.bin", randomBytes(100000, 9));
  write("out/a.tbk", "previous good archive");
  TBackupFile backup;
  int blocks = 0;
  backup.OnProgress = [&](TBackupFile& sender, const std::string& name, TPercentage, bool&) {
    // Progress calls with an empty name are not counted; Stop is called during the second named
    // one.
    if (!name.empty() && ++blocks == 2) sender.Stop();
  };
  bool reported = false;
  backup.OnError = [&](TBackupFile&, int, const std::string&) { reported = true; };
  EXPECT_FALSE(backup.Backup({file}, path("out/a.tbk")));
  // The count staying at 2 shows that no further progress call came after Stop.
  EXPECT_EQ(blocks, 2);
  EXPECT_FALSE(reported);
  EXPECT_FALSE(backup.Busy());
  // Only the old archive is listed, so no partial archive was left beside it.
  EXPECT_EQ(listing(path("out")), std::vector<std::string> {path("out/a.tbk")});
  EXPECT_EQ(read(path("out/a.tbk")), "previous good archive");
}

// Every target is the database itself, one of its side-file names, or the database reached through
// "./"; each is refused with exactly one beCannotWriteArchive error.
TEST_F(BackupTest, RefusesToWriteOverADatabaseOrItsSideFiles) {
  const std::string db = write("db/Kestrelon.mem", "database");
  write("db/Kestrelon.mem-wal", "log");
  // The -shm and -journal files were never created, so these targets are refused by their names
  // alone, not because they exist.
  for (const std::string& target : {db + "-wal", db + "-shm", db + "-journal", path("db/./Kestrelon.mem")}) {
    TBackupFile backup;
    std::vector<int> errors;
    backup.OnError = [&](TBackupFile&, int error, const std::string&) { errors.push_back(error); };
    EXPECT_FALSE(backup.BackupSources({{db, db}}, target)) << target;
    EXPECT_EQ(errors, std::vector<int> {beCannotWriteArchive}) << target;
  }
  // The database, its log and the folder listing are unchanged afterwards, so no refused run
  // created or replaced a file.
  EXPECT_EQ(read(db), "database");
  EXPECT_EQ(read(db + "-wal"), "log");
  EXPECT_EQ(listing(path("db")), (std::vector<std::string> {db, db + "-wal"}));
}

// With MaxSize at 40000, the 80000 random bytes need a second volume; answering the prompt with no
// fails the run and leaves both old volumes as they were.
TEST_F(BackupTest, RefusedVolumePromptFailsAndKeepsOldVolumes) {
  const std::string file = write("src/a.bin", randomBytes(80000, 6));
  write("out/a.tbk", "old 1");
  write("out/a.002", "old 2");
  TBackupFile backup;
  backup.MaxSize = 40000;
  backup.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool& goOn) { goOn = false; };
  EXPECT_FALSE(backup.Backup({file}, path("out/a.tbk")));
  EXPECT_EQ(read(path("out/a.tbk")), "old 1");
  EXPECT_EQ(read(path("out/a.002")), "old 2");
  // Two entries mean no new volume or temporary file was left in the folder.
  EXPECT_EQ(listing(path("out")).size(), 2u);

  backup.MaxSize = 16000;  // smaller than one block: refused, not looped on
  EXPECT_FALSE(backup.Backup({file}, path("out/a.tbk")));
  EXPECT_EQ(backup.ErrorCode(), beCannotWriteArchive);
}

// In incremental mode a run takes only files whose archive flag is set and then clears it, so a
// second run takes nothing until a file's time is changed.
TEST_F(BackupTest, IncrementalTakesOnlyChangedFiles) {
  const std::string a = write("src/a.txt", "a");
  const std::string b = write("src/b.txt", "b");
  // The flag is kept in an extended attribute; where clearing it fails the file system cannot hold
  // it, and the test is skipped.
  if (!clearArchiveFlag(a)) GTEST_SKIP() << "no extended attributes on this file system";
  TBackupFile backup;
  backup.setBackupMode(bmIncremental);
  // Incremental mode turns SetArchiveFlag on, which is what lets the second run find nothing to
  // take.
  EXPECT_TRUE(backup.SetArchiveFlag);
  ASSERT_TRUE(backup.Backup({path("src/*.txt")}, path("one.tbk")));
  EXPECT_EQ(backup.FilesDone(), 1);  // only b was flagged
  ASSERT_TRUE(backup.Backup({path("src/*.txt")}, path("two.tbk")));
  EXPECT_EQ(backup.FilesDone(), 0);
  ASSERT_TRUE(setFileDosTime(a, 0x58210000));  // a changes
  ASSERT_TRUE(backup.Backup({path("src/*.txt")}, path("three.tbk")));
  EXPECT_EQ(backup.FilesDone(), 1);
}

// Builds a real SQLite file with one table of 500 rows inside a single transaction, giving it
// pages beyond the first, where the damage made later in the test lands.
std::string makeDatabase(const std::string& file) {
  // The folder is created first because sqlite3_open creates the file but not the folders above
  // it.
  fs::create_directories(fs::path(file).parent_path());
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string sql = "BEGIN; CREATE TABLE Property(name TEXT);";
  for (int i = 0; i < 500; ++i) sql += "INSERT INTO Property VALUES('flat " + std::to_string(i) + "');";
  sql += "COMMIT;";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return file;
}

// extractDatabase pulls only the named entry out of the archive into the check folder and reports
// whether it opens as a sound database; the other archived file is not extracted.
TEST_F(BackupTest, ExtractsAndChecksOnlyTheDatabase) {
  const std::string db = makeDatabase(path("live/Kestrelon.mem"));
  const std::string other = write("live/notes.txt", "notes");
  TBackupFile backup;
  ASSERT_TRUE(backup.Backup({other, db}, path("good.tbk")));

  const ExtractedDatabase good = extractDatabase(path("good.tbk"), path("check"), "Kestrelon.mem");
  EXPECT_TRUE(good.sound) << good.problem;
  EXPECT_EQ(good.path, path("check/Kestrelon.mem"));
  EXPECT_EQ(listing(path("check")), std::vector<std::string> {good.path});
  EXPECT_EQ(read(good.path), read(db));

  // A database whose pages are damaged still has an archive that reads well.
  std::string damaged = read(db);
  for (std::size_t i = 4096; i < 4200; ++i) damaged[i] = 'x';  // the head of the second page
  write("bad/Kestrelon.mem", damaged);
  // The damaged file is archived normally, so the archive itself is well formed and the failure
  // must come from the database check.
  ASSERT_TRUE(backup.Backup({path("bad/Kestrelon.mem")}, path("damaged.tbk")));
  write("truncated.tbk", read(path("good.tbk")).substr(0, 3000));
  write("empty.tbk", "");
  // Damaged content, an archive cut at 3000 bytes, an empty file and a missing file must each give
  // sound false with a non-empty problem text.
  for (const char* name : {"damaged.tbk", "truncated.tbk", "empty.tbk", "missing.tbk"}) {
    const ExtractedDatabase bad = extractDatabase(path(name), path("check"), "Kestrelon.mem");
    EXPECT_FALSE(bad.sound) << name;
    EXPECT_FALSE(bad.problem.empty()) << name;
  }
  // A name that the archive does not hold is also reported as not sound.
  const ExtractedDatabase absent = extractDatabase(path("good.tbk"), path("check"), "Other.mem");
  EXPECT_FALSE(absent.sound);

  std::string problem;
  // The problem pointer receives the reason when the check fails; the call at the end passes none.
  EXPECT_FALSE(isSoundDatabase(other, &problem));
  EXPECT_EQ(problem, "not an SQLite database");
  EXPECT_TRUE(isSoundDatabase(db));
}

}  // namespace
