// The server's database object: its open rules on a real working folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "db/db.h"
#include "platform/filesystem.h"
#include "server/database/tolvar_database.h"
#include "support/posix_locks.h"
#include "support/temp_folder.h"

namespace {

// A one-field record for these tests to insert and query; dbTableName and dbDescriptor give the
// table its name and its single column.
struct Reading {
  static constexpr const char* dbTableName = "TestReading";
  static const dbTableDescriptor& dbDescriptor() {
    // Function-local static: the descriptor is built on the first call and reused after it.
    static const dbTableDescriptor table = dbFieldList<Reading>().field("value", &Reading::value).table();
    return table;
  }
  double value = 0;
};
// Calls dbDescriptor during static initialisation, before any test runs; the reference itself is
// never read.
[[maybe_unused]] const dbTableDescriptor& readingTable = Reading::dbDescriptor();

// Runs each test in a fresh working folder and goes back afterwards.
class WorkingFolderTest : public ::testing::Test {
 protected:
  // If stat fails, st stays zeroed and 0 is returned.
  static std::time_t modified(const std::string& file) {
    struct stat st {};
    stat(file.c_str(), &st);
    return st.st_mtime;
  }
  // Sets both file times to a fixed moment long past, so a later check against the current time
  // shows whether the file was stamped again.
  static void makeOld(const std::string& file) {
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, file.c_str(), old, 0);
  }

  // Declared in this order so the temporary folder exists before the working folder moves into it.
  // Members are destroyed in reverse, so the working folder is restored before the temporary
  // folder goes.
  TempFolder temp_{"kestrelon-server-database"};
  const std::filesystem::path& folder_ = temp_.path();
  InWorkingFolder inFolder_{folder_};
};

// isAcceptedFileSystemType takes a file-system type number, and only the local kinds labelled true
// pass. Network, optical, FUSE and unknown types are refused, and isLocalWritableFileSystem also
// refuses /proc and a path that doesn't exist.
TEST(FileSystemCheck, OnlyLocalFileSystemsAreAccepted) {
  struct Case {
    std::int64_t magic;
    bool accepted;
    const char* what;
  };
  const Case cases[] = {
      {0xEF53, true, "ext4"},          {0x58465342, true, "xfs"},     {0x9123683E, true, "btrfs"},
      {0x01021994, true, "tmpfs"},     {0x794C7630, true, "overlay"}, {0x4D44, true, "vfat"},
      {0x6969, false, "nfs"},          {0x517B, false, "smb"},        {0xFF534D42, false, "cifs"},
      {0xFE534D42, false, "smb2"},     {0x9660, false, "iso9660"},    {0x15013346, false, "udf"},
      {0x01021997, false, "9p"},       {0x5346414F, false, "afs"},    {0x65735546, false, "fuse"},
      {0x12345678, false, "unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(isAcceptedFileSystemType(c.magic), c.accepted) << c.what;
  EXPECT_TRUE(isLocalWritableFileSystem(std::filesystem::temp_directory_path().string()));
  EXPECT_FALSE(isLocalWritableFileSystem("/proc"));
  EXPECT_FALSE(isLocalWritableFileSystem("/no/such/folder"));
}

TEST(FileSystemCheck, VolumeSerialNamesTheFileSystem) {
  std::string tmp = std::filesystem::temp_directory_path().string();
  // volumeSerial gives the same non-zero value for two spellings of one folder, and 0 for a path
  // that doesn't exist.
  EXPECT_NE(volumeSerial(tmp), 0u);
  EXPECT_EQ(volumeSerial(tmp), volumeSerial(tmp + "/."));
  EXPECT_EQ(volumeSerial("/no/such/folder"), 0u);
}

// Two 120-character folder names put the working folder's path past any fixed-size buffer. open
// must still create Kestrelon.mem there and report the full path as its root.
TEST_F(WorkingFolderTest, OpensNameDotMemInTheWorkingFolderWithALongRootPath) {
  // Folders deeper than any fixed-size buffer would hold.
  std::filesystem::path deep = folder_ / std::string(120, 'a') / std::string(120, 'b');
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  tolvarDatabase db;
  ASSERT_TRUE(db.open("Kestrelon"));
  EXPECT_TRUE(std::filesystem::exists(deep / "Kestrelon.mem"));
  EXPECT_EQ(db.rootPath(), deep.string());
  EXPECT_EQ(db.databaseName(), "Kestrelon");
  EXPECT_EQ(db.userCount(), 1);
  db.close();
}

TEST_F(WorkingFolderTest, RefusesAWorkingFolderOnAFileSystemThatIsNotLocal) {
  std::filesystem::current_path("/proc");
  tolvarDatabase db;
  // The refusal writes to stderr; capturing it keeps the test's output quiet.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(db.open("Kestrelon"));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(db.isOpen());
  // A refused open leaves no root path set.
  EXPECT_EQ(db.rootPath(), "");
}

// open stamps the file's modification time, and so does touchFile on an open database; makeOld
// before each one makes its stamp visible.
TEST_F(WorkingFolderTest, OpenAndTouchStampTheFile) {
  {
    tolvarDatabase first;
    ASSERT_TRUE(first.open("Kestrelon"));
  }
  makeOld("Kestrelon.mem");
  std::time_t before = std::time(nullptr);
  tolvarDatabase db;
  ASSERT_TRUE(db.open("Kestrelon"));
  EXPECT_GE(modified("Kestrelon.mem"), before);
  makeOld("Kestrelon.mem");
  db.touchFile();
  EXPECT_GE(modified("Kestrelon.mem"), before);
}

// SQLite keeps a lock on the file it has open. Closing any other descriptor
// of the file would drop it for the whole process, and a program reading the
// file from outside would then remove the write-ahead log under the server:
// nothing of the open, the stamp or a commit may do so.
TEST_F(WorkingFolderTest, SQLitesLockOnTheFileStandsThroughOpenStampAndCommit) {
  {
    // A first session stores a row and closes, so the second open is on an existing file that
    // holds data.
    tolvarDatabase first;
    ASSERT_TRUE(first.open("Kestrelon"));
    first.insert(Reading{1});
    first.commit();
  }
  tolvarDatabase db;
  ASSERT_TRUE(db.open("Kestrelon"));
  EXPECT_GT(posixLocksHeld(folder_ / "Kestrelon.mem"), 0) << "dropped by the open";
  db.touchFile();
  db.insert(Reading{2});
  db.commit();
  EXPECT_GT(posixLocksHeld(folder_ / "Kestrelon.mem"), 0) << "dropped by the stamp or the commit";
}

TEST_F(WorkingFolderTest, OpenLeavesTheNumericLocaleAndNumbersStillWork) {
  // Needs a locale whose decimal separator is a comma; without one the test is skipped.
  if (!std::setlocale(LC_NUMERIC, "de_DE.utf8")) GTEST_SKIP() << "no decimal-comma locale installed";
  tolvarDatabase db;
  ASSERT_TRUE(db.open("Kestrelon"));
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.utf8");
  db.insert(Reading{2.25});
  db.commit();
  dbCursor<Reading> cursor;
  // The query's numbers use points and must still parse as 2.2 and 2.3 under the comma locale,
  // finding the 2.25 row.
  EXPECT_EQ(cursor.select(dbQuery("value > 2.2 and value < 2.3")), 1);
  std::setlocale(LC_NUMERIC, "C");
}

TEST(GlobalDatabase, IsOneObjectNotOpenUntilTheServerOpensIt) {
  // theDatabase returns the same object on every call, and that object starts closed.
  EXPECT_EQ(&theDatabase(), &theDatabase());
  EXPECT_FALSE(theDatabase().isOpen());
}

}  // namespace
