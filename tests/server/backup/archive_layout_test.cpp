// The bytes an archive holds, compared with an independent zlib writer.
#include <cstring>

#include "backup_fixture.h"
#include "server/backup/archive_format.h"

namespace {

// The archive head is the title length, the title, the total byte count of the files and the file
// count, each number as 4 little-endian bytes. An empty title gives 12 bytes.
std::string head(const std::string& title, std::int32_t total, std::int32_t count) {
  return le32(static_cast<std::int32_t>(title.size())) + title + le32(total) + le32(count);
}

// memcpy yields host byte order, which matches what le32 writes only on a little-endian host.
std::int32_t int32At(const std::string& bytes, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.substr(at, 4).data(), 4);  // substr refuses a position past the end
  return value;
}

// A file entry is the name length, the name, and the DOS time stamp as 4 bytes.
std::string entry(const std::string& name, std::uint32_t time) {
  return le32(static_cast<std::int32_t>(name.size())) + name + le32(static_cast<std::int32_t>(time));
}

// No file matches the pattern, so the archive holds only the head (12 bytes plus the title) and a
// zero end marker, 16 bytes plus the title in all.
TEST_F(BackupTest, EmptyListGivesHeadAndEndOnly) {
  TBackupFile backup;
  backup.BackupTitle = "Backup Tolvar";
  ASSERT_TRUE(backup.Backup({path("none/*.mem")}, path("a.tbk")));
  const std::string archive = read(path("a.tbk"));
  EXPECT_EQ(archive.size(), 16u + backup.BackupTitle.size());
  EXPECT_EQ(archive, head("Backup Tolvar", 0, 0) + le32(0));
}

// Pairs each compression setting with the zlib level that expectedSection must reproduce. -1 is
// zlib's default level, and 0 stores the data inside a zlib stream.
struct LevelCase {
  const char* name;
  TCompressionLevel level;
  int zlibLevel;
};

class LevelTest : public BackupTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTest, FilesAreChunkedAndCompressedByteForByte) {
  const std::string empty = write("data/empty.bin", "");
  const std::string text = write("data/text.txt", textBytes(40000));
  const std::string noise = write("data/noise.bin", randomBytes(40000, 7));
  TBackupFile backup;
  backup.CompressionLevel = GetParam().level;
  ASSERT_TRUE(backup.Backup({path("data/*.*")}, path("a.tbk")));

  // 80,000 is the sum of 0 + 40,000 + 40,000 bytes, and 3 is the file count. The empty file still
  // gets an entry and a section holding only its tag and end marker.
  std::string expected = head("", 80000, 3);
  // Entries follow name order (empty, noise, text), not the order in which the files were written.
  for (const std::string& file : {empty, noise, text})  // listed in name order
    expected += entry(file, *fileDosTime(file)) + expectedSection(read(file), GetParam().zlibLevel);
  expected += le32(0);
  EXPECT_EQ(read(path("a.tbk")), expected);
  EXPECT_EQ(backup.FilesDone(), 3);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTest,
                         ::testing::Values(LevelCase {"Fastest", clFastest, 1}, LevelCase {"None", clNone, 0},
                                           LevelCase {"Default", clDefault, -1}, LevelCase {"Max", clMax, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupTest, SectionsHoldTheFortyThousandBytesInThreeChunks) {
  const std::string file = write("f.bin", randomBytes(40000, 3));
  TBackupFile backup;
  ASSERT_TRUE(backup.Backup({file}, path("a.tbk")));
  const std::string archive = read(path("a.tbk"));
  // Random chunks that do not fit compressed are stored: 16,384 + 16,384,
  // and the last 7,232 bytes compressed into fewer bytes than a chunk.
  std::size_t at = 12 + 4 + file.size() + 4 + 4;  // head, entry, marker
  // Each block starts with a length. A negative length means that many stored bytes, a positive
  // one that many compressed bytes, and zero ends the section. abs gives the number of bytes to
  // skip.
  std::vector<std::int32_t> lengths;
  for (;;) {
    const std::int32_t length = int32At(archive, at);
    at += 4;
    if (length == 0) break;
    lengths.push_back(length);
    at += static_cast<std::size_t>(std::abs(length));
  }
  ASSERT_EQ(lengths.size(), 3u);
  EXPECT_EQ(lengths[0], -16384);
  EXPECT_EQ(lengths[1], -16384);
  EXPECT_GT(lengths[2], 7232);  // random bytes grow a little, but still fit
  // Past the section's end marker only the archive's own 4-byte end marker remains.
  EXPECT_EQ(at + 4, archive.size());
}

TEST_F(BackupTest, FileIdListComesFirstAndIsNeverRestored) {
  const std::string file = write("data/a.txt", "hello");
  TBackupFile backup;
  backup.SaveFileID = true;
  backup.BackupTitle = "t";
  ASSERT_TRUE(backup.Backup({file}, path("a.tbk")));
  // The list line is the path, a tab, the time, '=' and the size 5, ended by CRLF.
  const std::string line = file + "\t" + std::to_string(static_cast<std::int32_t>(*fileDosTime(file))) + "=5\r\n";
  const std::string archive = read(path("a.tbk"));
  // The head is 4 + 1 title byte + 8 = 13 bytes. The total adds the list line to hello's 5 bytes,
  // and the count stays 1 because the list is not counted as a file.
  EXPECT_EQ(archive.substr(0, 13), head("t", 5 + static_cast<std::int32_t>(line.size()), 1));
  EXPECT_EQ(archive.substr(13, 13), le32(9) + "FILE:LIST");

  std::vector<std::string> lines;
  TBackupFile reader;
  EXPECT_EQ(reader.GetArchiveTitle(path("a.tbk"), &lines), "t");
  // The lines come back without their CRLF.
  EXPECT_EQ(lines, std::vector<std::string> {line.substr(0, line.size() - 2)});
  EXPECT_EQ(reader.FileCount(), 1);

  ASSERT_TRUE(reader.Restore(path("a.tbk"), path("out")));
  EXPECT_EQ(listing(path("out")), std::vector<std::string> {path("out/a.txt")});
}

// Reads the block lengths of every section of a volume, with the archive
// positions at which they start.
std::vector<std::size_t> blockStarts(const std::string& volume, std::size_t sectionAt) {
  // Skips the 4-byte tag at sectionAt and then walks the length-prefixed blocks until a zero
  // length is found.
  std::vector<std::size_t> starts;
  std::size_t at = sectionAt + 4;
  for (;;) {
    const std::int32_t length = int32At(volume, at);
    if (length == 0) return starts;
    starts.push_back(at);
    at += 4 + static_cast<std::size_t>(std::abs(length));
  }
}

// 300,000 random bytes under a MaxSize of 100,000 need four volumes, so OnNeedDisk is asked for
// disks 2, 3 and 4.
TEST_F(BackupTest, SpansVolumesAndRestoresAcrossThem) {
  const std::string data = randomBytes(300000, 11);
  const std::string file = write("db/Kestrelon.mem", data);
  TBackupFile backup;
  backup.MaxSize = 100000;
  std::vector<int> asked;
  backup.OnNeedDisk = [&](TBackupFile&, std::uint16_t disk, bool&) { asked.push_back(disk); };
  ASSERT_TRUE(backup.Backup({file}, path("out/x.tbk")));
  EXPECT_EQ(asked, (std::vector<int> {2, 3, 4}));

  const std::string first = read(path("out/x.tbk"));
  const std::size_t sectionAt = 12 + 4 + file.size() + 4;
  for (std::size_t start : blockStarts(first, sectionAt)) EXPECT_LT(start, 83516u);
  // The first volume ends with a 16-byte trailer: the length 12 and the 12 characters that name
  // the next volume.
  EXPECT_EQ(first.substr(first.size() - 16), le32(12) + "NEXT:DISK002");
  // A later volume opens with the same four bytes that open a section.
  EXPECT_EQ(read(path("out/x.002")).substr(0, 4), std::string("EC2\0", 4));
  EXPECT_TRUE(fs::exists(path("out/x.004")));
  for (const char* name : {"out/x.tbk", "out/x.002", "out/x.003", "out/x.004"})
    EXPECT_LE(fs::file_size(path(name)), 100000u) << name;

  TBackupFile restorer;
  asked.clear();
  restorer.OnNeedDisk = [&](TBackupFile&, std::uint16_t disk, bool&) { asked.push_back(disk); };
  ASSERT_TRUE(restorer.Restore(path("out/x.tbk"), path("back")));
  // Restoring asks for the same volumes in the same order.
  EXPECT_EQ(asked, (std::vector<int> {2, 3, 4}));
  EXPECT_EQ(read(path("back/Kestrelon.mem")), data);
  EXPECT_EQ(restorer.FilesDone(), 1);
}

// Without MaxSize, the 200,000 bytes stay in x.tbk and no other volume is written.
TEST_F(BackupTest, NoMaximumSizeWritesOneFile) {
  const std::string file = write("big.bin", randomBytes(200000, 5));
  TBackupFile backup;
  ASSERT_TRUE(backup.Backup({file}, path("out/x.tbk")));
  EXPECT_EQ(listing(path("out")), std::vector<std::string> {path("out/x.tbk")});
}

TEST_F(BackupTest, MissingVolumeOnRestoreOnlyAsks) {
  const std::string file = write("db/Kestrelon.mem", randomBytes(60000, 2));
  TBackupFile backup;
  backup.MaxSize = 40000;
  ASSERT_TRUE(backup.Backup({file}, path("out/x.tbk")));
  fs::rename(path("out/x.002"), path("x.002.away"));
  const auto before = listing(path("out"));

  TBackupFile restorer;
  int asked = 0;
  // goOn stays true for the first and second calls and becomes false on the third, when ++asked
  // reaches 3, so Restore gives up.
  restorer.OnNeedDisk = [&](TBackupFile&, std::uint16_t, bool& goOn) { goOn = ++asked < 3; };
  EXPECT_FALSE(restorer.Restore(path("out/x.tbk"), path("back")));
  EXPECT_EQ(asked, 3);
  // The failed restore leaves the volumes as they were and writes nothing into back.
  EXPECT_EQ(listing(path("out")), before);
  EXPECT_FALSE(fs::exists(path("back/Kestrelon.mem")));
  EXPECT_TRUE(listing(path("back")).empty());
}

}  // namespace
