// What a killed backup or restore left is removed at the next start; the
// archives, other databases' files and a running backup's files stay.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "db/database.h"
#include "platform/held_temp_file.h"
#include "server/backup/backup_file.h"
#include "server/backup/backup_leftovers.h"
#include "server/backup/database_snapshot.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Points TMPDIR at the test's folder for its lifetime, then restores the earlier value, or unsets
// the variable when there was none or it was empty.
class TempFolderVariable {
 public:
  explicit TempFolderVariable(const std::string& folder) {
    if (const char* old = std::getenv("TMPDIR")) previous_ = old;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TempFolderVariable() {
    if (previous_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", previous_.c_str(), 1);
  }

 private:
  std::string previous_;
};

// Creates the parent folders first, since the stream does not, then writes a few bytes.
void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "bytes";
}

TEST(BackupLeftovers, WhatAKilledBackupOrRestoreLeftIsRemovedAndNothingElse) {
  TempFolder root("kestrelon-leftovers");
  const fs::path work = root.path() / "work", backups = root.path() / "backups", temp = root.path() / "tmp";
  for (const fs::path& folder : {work, backups, temp}) fs::create_directories(folder);
  TempFolderVariable tmpdir(temp.string());

  // Leftovers by their name patterns: snapshot and fid files in the temporary folder, a restore
  // staging folder, and ".part" files of the database and of its archives in the working and
  // backup folders.
  const fs::path gone[] = {temp / "kestrelon-snapshot-a1b2c3", temp / "kestrelon-fid-d4e5f6",
                           work / ".restore-Q1w2E3" / "Kestrelon.mem", work / ".Kestrelon.mem.part-r4T5y6",
                           work / ".Kestrelon4.tbk.part-u7I8o9", backups / ".Kestrelon3T.tbk.part-p0A1s2"};
  // Kept: an unrelated temporary file, the database, finished archives, and a ".part" file
  // carrying another database's name.
  const fs::path kept[] = {temp / "unrelated-file", work / "Kestrelon.mem", work / "Kestrelon4.tbk",
                           backups / "Kestrelon3T.tbk", backups / ".Other1.tbk.part-d3F4g5"};
  for (const fs::path& file : gone) touch(file);
  for (const fs::path& file : kept) touch(file);
  // A backup of another server sharing the temporary folder, at work now.
  const auto running = HeldTempFile::create(temp.string(), backupTemp::kSnapshotPrefix);
  ASSERT_TRUE(running);

  // Arguments are the working folder, the database name, and the folders searched for that
  // database's ".part" archives.
  removeBackupLeftovers(work.string(), "Kestrelon", {backups.string(), work.string()});

  for (const fs::path& file : gone) EXPECT_FALSE(fs::exists(file)) << file;
  // The emptied staging folder is removed too, not only the file inside it.
  EXPECT_FALSE(fs::exists(work / ".restore-Q1w2E3"));
  for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(running->path()));
}

// Another server starting cleans the shared temporary folder while this one
// writes its snapshot: nothing of the running backup may look abandoned.
TEST(BackupLeftovers, ABackupGoesOnWhileAnotherServerStartsAndCleans) {
  TempFolder root("kestrelon-leftovers");
  const fs::path work = root.path() / "work", temp = root.path() / "tmp";
  for (const fs::path& folder : {work, temp}) fs::create_directories(folder);
  TempFolderVariable tmpdir(temp.string());
  dbDatabase db;
  ASSERT_TRUE(db.open("Kestrelon", (work / "Kestrelon.mem").c_str()));
  // 2000 rows of 500 characters make each snapshot large enough to take time, giving the cleaning
  // thread many chances to run while one is written.
  ASSERT_EQ(sqlite3_exec(db.connection(),
                         "CREATE TABLE Note(text TEXT);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                         "INSERT INTO Note SELECT printf('%0500d', i) FROM n;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);

  std::atomic<bool> backingUp{true};
  // The other server's cleaning uses its own working folder and name but the same TMPDIR, and
  // repeats for as long as the backups run.
  std::thread otherStart([&] {
    while (backingUp) removeBackupLeftovers((root.path() / "other").string(), "Other", {});
  });
  int failed = 0;
  // Forty runs over ten archive names, so later runs replace archives written earlier.
  for (int i = 0; i < 40; ++i) {
    TBackupFile backup;
    if (!backupDatabase(backup, db, (work / ("Kestrelon" + std::to_string(i % 10) + ".tbk")).string())) ++failed;
  }
  backingUp = false;
  otherStart.join();
  EXPECT_EQ(failed, 0);
  db.close();
}

}  // namespace
