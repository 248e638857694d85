// Restoring: round trips, restore modes, and archives that are damaged,
// foreign or hostile, which must leave every file as it was.
#include <sstream>

#include "backup_fixture.h"
#include "server/backup/restore_target.h"

namespace {

// One archive entry: a 32-bit little-endian name length, the name, a fixed 32-bit field, then the
// given section bytes.
std::string entryBytes(const std::string& name, const std::string& section) {
  return le32(static_cast<std::int32_t>(name.size())) + name + le32(0x58210000) + section;
}

// Archive head of three 32-bit words; the first is the title length, zero here, so no title
// follows.
const std::string kHead = le32(0) + le32(5) + le32(1);
// A section: the marker, length -5 meaning five stored bytes follow as they are, then "hello",
// then a zero length ending the section; a positive length means zlib data, so +5 with "hello"
// fails as bad zlib.
const std::string kSection = std::string("EC2\0", 4) + le32(-5) + "hello" + le32(0);

// Sizes 16383, 16384 and 16385 sit around the largest block of 16384 bytes (16385 is rejected as
// too long), together with empty, one-byte and multi-block files.
TEST_F(BackupTest, RandomFilesComeBackWithTheirTimes) {
  std::vector<std::string> files;
  unsigned seed = 1;
  for (std::size_t size : {0u, 1u, 16383u, 16384u, 16385u, 100000u}) {
    files.push_back(write("src/r" + std::to_string(size), randomBytes(size, seed++)));
    files.push_back(write("src/sub/t" + std::to_string(size), textBytes(size)));
  }
  // Every file gets the same time value, which each restored copy must carry exactly.
  for (const std::string& file : files) ASSERT_TRUE(setFileDosTime(file, 0x58210000 + 0x20));
  TBackupFile backup;
  backup.CompressionLevel = clMax;
  // The " /s" word takes the sub folder too, so the restore must recreate nested paths.
  ASSERT_TRUE(backup.Backup({path("src/*.* /s")}, path("a.tbk")));
  EXPECT_GT(backup.CompressionRate(), 0);

  TBackupFile restorer;
  restorer.RestoreFullPath = true;
  ASSERT_TRUE(restorer.Restore(path("a.tbk"), path("back")));
  EXPECT_EQ(restorer.FilesDone(), static_cast<int>(files.size()));
  for (const std::string& file : files) {
    const std::string copy = path("back") + file;  // the archived path kept below the folder
    EXPECT_EQ(read(copy), read(file)) << file;
    EXPECT_EQ(fileDosTime(copy), std::optional<std::uint32_t>(0x58210020)) << file;
  }
}

TEST_F(BackupTest, StreamsRoundTrip) {
  const std::string file = write("src/a.bin", randomBytes(50000, 4));
  TBackupFile backup;
  backup.MaxSize = 20000;  // ignored: a stream never spans volumes
  std::stringstream stream;
  // A null stream is refused with false rather than written to.
  EXPECT_FALSE(backup.BackupToStream({file}, nullptr));
  ASSERT_TRUE(backup.BackupToStream({file}, &stream));
  // BackupToStream sets MaxSize back to 0, since a stream is one volume.
  EXPECT_EQ(backup.MaxSize, 0);
  // An archive written to a stream has no title; reading it moves the stream, hence the seek back
  // to the start.
  EXPECT_EQ(backup.GetArchiveTitleFromStream(&stream, nullptr), "");
  stream.seekg(0);
  TBackupFile restorer;
  EXPECT_FALSE(restorer.RestoreFromStream(nullptr, path("back")));
  ASSERT_TRUE(restorer.RestoreFromStream(&stream, path("back")));
  EXPECT_EQ(read(path("back/a.bin")), read(file));
}

// rmAll writes over any target; rmNoOverwrite only where none exists; rmNewer where none exists or
// the target is older; rmExisting only over an existing target; rmExistingNewer only over an
// existing, older target.
TEST_F(BackupTest, RestoreModesDecideWhichTargetsAreWritten) {
  const std::string file = write("src/a.txt", "archived");
  ASSERT_TRUE(setFileDosTime(file, 0x58210000));  // 2024-01-01
  TBackupFile backup;
  ASSERT_TRUE(backup.Backup({file}, path("a.tbk")));
  struct Case {
    TRestoreMode mode;
    std::optional<std::uint32_t> existingTime;  // nothing: no target yet
    bool written;
  };
  // One value below and one above the archived file's time value, so each mode's time comparison
  // can go both ways.
  const std::uint32_t older = 0x50210000, newer = 0x60210000;
  for (const Case& c : std::vector<Case> {{rmAll, newer, true},           {rmNoOverwrite, older, false},
                                          {rmNoOverwrite, {}, true},       {rmNewer, older, true},
                                          {rmNewer, newer, false},         {rmNewer, {}, true},
                                          {rmExisting, {}, false},         {rmExisting, newer, true},
                                          {rmExistingNewer, older, true},  {rmExistingNewer, newer, false},
                                          {rmExistingNewer, {}, false}}) {
    fs::remove_all(path("back"));
    if (c.existingTime) setFileDosTime(write("back/a.txt", "current"), *c.existingTime);
    TBackupFile restorer;
    restorer.RestoreMode = c.mode;
    ASSERT_TRUE(restorer.Restore(path("a.tbk"), path("back")));
    // When nothing is written and no target existed, the file is missing and reading it gives
    // empty text.
    const std::string expected = c.written ? "archived" : (c.existingTime ? "current" : "");
    EXPECT_EQ(read(path("back/a.txt")), expected) << "mode " << c.mode;
  }
}

// Without keepFolders only the file name is kept; with it, drive letters and the root are dropped
// and "." parts and doubled separators folded; any "..", or a name with no file part, gives
// nullopt.
TEST_F(BackupTest, TargetsNeverLeaveTheDestination) {
  struct Case {
    const char* name;
    bool keepFolders;
    std::optional<std::string> target;
  };
  for (const Case& c : std::vector<Case> {
           {"/srv/db/Kestrelon.mem", false, "/d/Kestrelon.mem"},
           {"C:\\db\\Kestrelon.mem", false, "/d/Kestrelon.mem"},
           {"C:\\db\\Kestrelon.mem", true, "/d/db/Kestrelon.mem"},
           {"/srv/./db//x", true, "/d/srv/db/x"},
           {"../x", false, std::nullopt},
           {"/srv/../../etc/passwd", true, std::nullopt},
           {"a\\..\\..\\b", false, std::nullopt},
           {"..", false, std::nullopt},
           {"/", false, std::nullopt},
           {"", false, std::nullopt}}) {
    EXPECT_EQ(restoreTarget(c.name, "/d", c.keepFolders), c.target) << c.name;
  }
  // An empty destination returns the archived path as it is, still refusing "..".
  EXPECT_EQ(restoreTarget("/srv/db/x", "", false), std::optional<std::string>("/srv/db/x"));
  EXPECT_EQ(restoreTarget("/srv/../x", "", false), std::nullopt);

  // A hostile archive: only the harmless entry is written, inside the folder.
  write("a.tbk", kHead + entryBytes("../escaped", kSection) + entryBytes("..\\..\\escaped2", kSection) +
                     entryBytes("/x/../../escaped3", kSection) + entryBytes("ok.txt", kSection) + le32(0));
  // The three entries that climb out of the folder are skipped, and the run still succeeds for the
  // harmless one.
  TBackupFile restorer;
  restorer.RestoreFullPath = true;
  ASSERT_TRUE(restorer.Restore(path("a.tbk"), path("out/in")));
  // The listing of the whole test root shows ok.txt inside out/in and nothing written anywhere
  // else.
  EXPECT_EQ(listing(root), (std::vector<std::string> {path("a.tbk"), path("out"), path("out/in"),
                                                      path("out/in/ok.txt")}));
}

// Every way an archive can be unreadable: the existing file stays, and no
// temporary file is left behind.
TEST_F(BackupTest, UnreadableArchivesChangeNothing) {
  // The smallest valid archive: head, one entry holding "hello", and the zero end word.
  const std::string good = kHead + entryBytes("Kestrelon.mem", kSection) + le32(0);
  std::vector<std::pair<std::string, std::string>> archives {
      {"empty", ""},
      {"foreign", "PK\x03\x04 this is a zip file, not a backup archive at all"},
      {"huge title", le32(0x7fffffff) + "abc"},
      {"negative title", le32(-1) + le32(0) + le32(0) + le32(0)},
      {"negative name length", kHead + le32(-5) + entryBytes("Kestrelon.mem", kSection) + le32(0)},
      {"block too long", kHead + entryBytes("Kestrelon.mem", std::string("EC2\0", 4) + le32(16385))},
      {"block too long, stored", kHead + entryBytes("Kestrelon.mem", std::string("EC2\0", 4) + le32(-16385))},
      {"lowest length", kHead + entryBytes("Kestrelon.mem", std::string("EC2\0", 4) + le32(INT32_MIN))},
      {"bad zlib", kHead + entryBytes("Kestrelon.mem", std::string("EC2\0", 4) + le32(5) + "hello" + le32(0)) +
                       le32(0)},
      {"missing end", good.substr(0, good.size() - 4)},
      {"volume entry without a number", kHead + entryBytes("Kestrelon.mem", kSection) + le32(12) + "NEXT:DISKabc"},
  };
  // Every shorter prefix of the valid archive must also fail, from one byte up to the missing end
  // word.
  for (std::size_t cut = 1; cut < good.size(); ++cut) archives.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});

  write("live/Kestrelon.mem", "the live database");
  const auto before = listing(root / "live");
  for (const auto& [label, bytes] : archives) {
    write("a.tbk", bytes);
    TBackupFile restorer;
    int errors = 0;
    restorer.OnError = [&](TBackupFile&, int, const std::string&) { ++errors; };
    bool restored = true;
    // A failure may come back as a false result or as a TBackupException with "Cannot read
    // archive"; both count as refused.
    try {
      restored = restorer.Restore(path("a.tbk"), path("live"));
    } catch (const TBackupException& e) {
      restored = false;
      EXPECT_STREQ(e.what(), "Cannot read archive") << label;
    }
    EXPECT_FALSE(restored) << label;
    EXPECT_FALSE(restorer.Busy()) << label;
    EXPECT_EQ(read(path("live/Kestrelon.mem")), "the live database") << label;
    // An unchanged listing shows that no temporary or partial file was left behind.
    EXPECT_EQ(listing(root / "live"), before) << label;
  }
  write("a.tbk", good);
  TBackupFile restorer;
  // The valid archive still restores, so each failure above came from its bytes alone.
  EXPECT_TRUE(restorer.Restore(path("a.tbk"), path("live")));
  EXPECT_EQ(read(path("live/Kestrelon.mem")), "hello");
}

// A section with a wrong marker fails the restore with a single beCannotReadFile error event
// carrying the text "Cannot read file".
TEST_F(BackupTest, SectionWithoutMarker) {
  const std::string badSection = std::string("XYZ\0", 4) + le32(0);
  write("a.tbk", kHead + entryBytes("a.txt", badSection) + le32(0));
  TBackupFile restorer;
  std::vector<int> errors;
  restorer.OnError = [&](TBackupFile&, int error, const std::string& text) {
    errors.push_back(error);
    EXPECT_EQ(text, "Cannot read file");
  };
  EXPECT_FALSE(restorer.Restore(path("a.tbk"), path("out")));
  EXPECT_EQ(errors, std::vector<int> {beCannotReadFile});

  restorer.RestoreMode = rmExisting;  // no target exists, so the section is skipped
  // Taken without reading, the same bad section instead throws "Invalid archive type" rather than
  // raising an error event.
  EXPECT_THROW(
      {
        try {
          restorer.Restore(path("a.tbk"), path("out"));
        } catch (const TBackupException& e) {
          EXPECT_STREQ(e.what(), "Invalid archive type");
          throw;
        }
      },
      TBackupException);
  // Neither run created anything in the target folder.
  EXPECT_TRUE(listing(path("out")).empty());
}

// A missing archive fails before any progress call, and its title reads as empty.
TEST_F(BackupTest, NoArchiveMeansNoRun) {
  TBackupFile restorer;
  bool called = false;
  restorer.OnProgress = [&](TBackupFile&, const std::string&, TPercentage, bool&) { called = true; };
  EXPECT_FALSE(restorer.Restore(path("missing.tbk"), path("out")));
  EXPECT_FALSE(called);
  EXPECT_EQ(restorer.GetArchiveTitle(path("missing.tbk"), nullptr), "");
}

}  // namespace
