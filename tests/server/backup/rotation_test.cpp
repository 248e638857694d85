// The rotating automatic archives: names, slots, folders and the daily decision.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/backup/automatic_backup.h"
#include "server/backup/backup_file.h"
#include "server/backup/backup_rotation.h"
#include "server/backup/backup_run_guard.h"
#include "server_database_fixture.h"

namespace fs = std::filesystem;

namespace {

// Daily archives are named by the base name and the slot number; on-exit archives add T before the
// extension.
TEST(BackupRotation, ArchiveNamesCarryTheSlotWithoutLeadingZeros) {
  EXPECT_EQ(dailyArchiveName("Kestrelon", 3), "Kestrelon3.tbk");
  EXPECT_EQ(onExitArchiveName("Kestrelon", 3), "Kestrelon3T.tbk");
  EXPECT_EQ(dailyArchiveName("Kestrelon", 126), "Kestrelon126.tbk");
}

// takeNextSlot returns the slot to write and advances the stored counter, wrapping to 0 at the
// count: 6 of 7 writes 6 and leaves 0, and newestSlot is then 6, the slot before the counter.
TEST(BackupRotation, SlotsWrapAtTheCountAndTheNewestIsTheOneBefore) {
  struct Case {
    int lastBackup, totalBackup, written, counterAfter, newestAfter;
  };
  const Case cases[] = {
      {0, 7, 0, 1, 0},
      {6, 7, 6, 0, 6},
      {2, 3, 2, 0, 2},
      {5, 3, 5, 0, 2},   // a count made smaller: the held slot is still written
      {0, 1, 0, 0, 0},
      {0, 0, 0, 0, 0},   // a stored count below 1 counts as 1
      {-4, 7, 0, 1, 0},  // a negative counter starts again at slot 0
  };
  for (const Case& c : cases) {
    BackupRecord settings;
    // Both settings fields are 8-bit, so every case value is cast down to that type.
    settings.lastBackup = static_cast<int8_t>(c.lastBackup);
    settings.totalBackup = static_cast<int8_t>(c.totalBackup);
    SCOPED_TRACE(std::to_string(c.lastBackup) + " of " + std::to_string(c.totalBackup));
    EXPECT_EQ(takeNextSlot(settings), c.written);
    EXPECT_EQ(settings.lastBackup, c.counterAfter);
    // newestSlot is checked only while the counter lies below the count; the 5 of 3 case is
    // skipped.
    if (c.lastBackup < c.totalBackup) {
      EXPECT_EQ(newestSlot(settings), c.newestAfter);
    }
  }
}

// New settings keep 7 slots, or 3 when the root path ends with "db", and run daily at hour 1 with
// backups on exit off.
TEST(BackupRotation, NewSettingsKeepThreeSlotsInFoldersEndingWithDb) {
  EXPECT_EQ(newBackupSettings(0, "/srv/agency").totalBackup, 7);
  EXPECT_EQ(newBackupSettings(0, "/srv/agencydb").totalBackup, 3);
  const BackupRecord fresh = newBackupSettings(0, "/srv/agency");
  EXPECT_TRUE(fresh.everyday);
  EXPECT_FALSE(fresh.everytime);
  EXPECT_EQ(fresh.hour, 1);
}

// Only one guard owns the run at a time; a second guard made while the first lives does not own
// it, and ownership ends with the first guard's scope.
TEST(BackupRunGuard, OnlyOneRunAtATime) {
  {
    BackupRunGuard first;
    ASSERT_TRUE(first.owns());
    BackupRunGuard second;
    EXPECT_FALSE(second.owns());
    EXPECT_TRUE(BackupRunGuard::running());
  }
  EXPECT_FALSE(BackupRunGuard::running());
  EXPECT_TRUE(BackupRunGuard().owns());
}

class RotationTest : public ServerDatabaseTest {
 protected:
  // Saves the edited settings with the locations and their ticks taken from the fixture members,
  // so each test can set them before configuring.
  void configure(int totalBackup, bool everyday, bool everytime, std::time_t now) {
    EditedBackupSettings edited;
    edited.everyday = everyday;
    edited.everytime = everytime;
    edited.totalBackup = totalBackup;
    edited.backupTime = "00:00";
    edited.path = location1;
    edited.path2 = location2;
    edited.backupPath = tick1;
    edited.backupPath2 = tick2;
    saveBackupSettings(*db, edited, now, db->rootPath());
  }

  // The slot a daily backup wrote, or -1 when none was due.
  int daily(std::time_t now) {
    // Claiming the slot comes first and the archives are written afterwards; an empty result list
    // means no archive failed.
    const auto claimed = claimDailySlot(*db, now, db->rootPath());
    if (!claimed) return -1;
    TBackupFile backup;
    EXPECT_TRUE(writeAutomaticArchives(backup, *db, *claimed, false).empty());
    return claimed->slot;
  }
  int onExit(std::time_t now) {
    const auto claimed = claimOnExitSlot(*db, now, db->rootPath());
    if (!claimed) return -1;
    TBackupFile backup;
    EXPECT_TRUE(writeAutomaticArchives(backup, *db, *claimed, true).empty());
    return claimed->slot;
  }
  // Loads the current settings and returns the path of the archive in the newest slot.
  std::string latest() { return latestArchivePath(loadBackupSettings(*db, day(1), db->rootPath()), db->rootPath(), "Kestrelon"); }

  std::string location1, location2;
  bool tick1 = false, tick2 = false;
};

TEST_F(RotationTest, DailyBackupsTurnThroughTheSlotsAndBackupsOnExitTakeTheNext) {
  const BackupRecord created = loadBackupSettings(*db, day(1), db->rootPath());
  EXPECT_EQ(created.totalBackup, 7);
  // A new record dates its last backup at the start of the day it was made, so no daily backup is
  // due that same day.
  EXPECT_EQ(created.lastBackupDate.stamp, startOfLocalDay(day(1)));
  configure(3, true, true, day(1));

  EXPECT_EQ(daily(day(1)), -1) << "the day of installation gets no daily backup";
  EXPECT_EQ(daily(day(2)), 0);
  EXPECT_EQ(daily(day(2) + 3600), -1) << "a second start on the same day";
  EXPECT_TRUE(fs::exists(file("Kestrelon0.tbk")));
  EXPECT_EQ(latest(), file("Kestrelon0.tbk"));

  // The on-exit backup takes the next slot after the daily one and becomes the newest archive.
  EXPECT_EQ(onExit(day(2)), 1);
  EXPECT_TRUE(fs::exists(file("Kestrelon1T.tbk")));
  EXPECT_EQ(latest(), file("Kestrelon1T.tbk")) << "the newest slot holds the on-exit archive";

  EXPECT_EQ(daily(day(3)), 2);
  // With a count of 3, the counter wraps from slot 2 back to slot 0.
  EXPECT_EQ(daily(day(4)), 0);
  EXPECT_EQ(latest(), file("Kestrelon0.tbk"));
  // A date earlier than today (a clock put back) makes the backup due too.
  EXPECT_EQ(daily(day(3)), 1);
  // A completed run leaves no .part file behind.
  EXPECT_FALSE(fs::exists(file("Kestrelon1.tbk.part")));
}

// With both kinds off nothing is claimed, and the stored counter stays at 0.
TEST_F(RotationTest, SwitchedOffBackupsWriteNothingAndKeepTheCounter) {
  configure(7, false, false, day(1));
  EXPECT_EQ(daily(day(5)), -1);
  EXPECT_EQ(onExit(day(5)), -1);
  EXPECT_EQ(loadBackupSettings(*db, day(5), db->rootPath()).lastBackup, 0);
}

// A location is used only when ticked and its folder exists, with the surrounding spaces of the
// path ignored; when none is left, archives go into the working folder.
TEST_F(RotationTest, ArchivesGoIntoEachLocationThatExistsOrElseTheWorkingFolder) {
  fs::create_directories(folder / "one");
  fs::create_directories(folder / "two");
  struct Case {
    const char* name;
    std::string path1, path2;
    bool tick1, tick2;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"both", "  " + file("one") + " ", file("two"), true, true,
       {file("one/Kestrelon0.tbk"), file("two/Kestrelon0.tbk")}},
      {"second missing", file("one"), file("gone"), true, true, {file("one/Kestrelon0.tbk")}},
      {"none exists", file("gone"), "", true, true, {file("Kestrelon0.tbk")}},
      {"not ticked", file("one"), file("two"), false, false, {file("Kestrelon0.tbk")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackupRecord settings = newBackupSettings(day(1), db->rootPath());
    settings.path = c.path1;
    settings.path2 = c.path2;
    settings.backupPath = c.tick1;
    settings.backupPath2 = c.tick2;
    EXPECT_EQ(automaticArchivePaths(settings, 0, false, db->rootPath(), "Kestrelon"), c.expected);
    // Fresh settings have counter 0 and 7 slots, so the newest slot is 6: the first path with its
    // last five characters "0.tbk" replaced by "6.tbk".
    EXPECT_EQ(latestArchivePath(settings, db->rootPath(), "Kestrelon"), c.expected.front().substr(0, c.expected.front().size() - 5) + "6.tbk");
  }
}

TEST_F(RotationTest, AnUnfinishedBackupLeavesThePreviousArchiveWhole) {
  configure(1, true, false, day(1));
  ASSERT_EQ(daily(day(2)), 0);
  std::ifstream in(file("Kestrelon0.tbk"), std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), {}};

  const auto claimed = claimDailySlot(*db, day(3), db->rootPath());
  ASSERT_TRUE(claimed);
  TBackupFile backup;
  // Setting goOn false on any call with a file name cancels the run once the first named progress
  // call arrives.
  backup.OnProgress = [](TBackupFile&, const std::string& name, TPercentage, bool& goOn) { goOn = name.empty(); };
  // The single location fails, so exactly one failure is returned.
  EXPECT_EQ(writeAutomaticArchives(backup, *db, *claimed, false).size(), 1u);

  std::ifstream after(file("Kestrelon0.tbk"), std::ios::binary);
  // The archive from the earlier day is still there byte for byte, and no .part file remains in
  // the folder.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), good);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  EXPECT_FALSE(dailyBackupDue(loadBackupSettings(*db, day(3), db->rootPath()), day(3)))
      << "the claim stands although the backup failed";
}

}  // namespace
