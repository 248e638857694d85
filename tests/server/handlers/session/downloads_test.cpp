/*
 * Tests two download commands that answer with a raw file reply: a 4-byte size, then the name and
 * the bytes unless the size is 0. The client program is sent zlib-compressed. The newest backup
 * archive is sent as stored, and only to the first administrator. Helpers write deterministic
 * sample bytes into the server's working folder and read replies back raw. LatestBackup writes the
 * backup settings row that decides which numbered archive counts as newest. Most tests log in
 * after a reply to show that the connection is still usable and that nothing extra was sent.
 */
#include <fstream>
#include <random>
#include <sstream>

#include "server/handlers/session/tzlib.h"
#include "session_fixture.h"
#include "shared/records/backup_record.h"
#include "shared/records/permissions.h"

namespace {

using testserver::TestClient;

// The size starts at INT32_MIN, so a reply that never arrived differs from a real size 0. The name
// and bytes stay empty when the size is not positive or a read fails.
struct RawReply {
  int32_t size = INT32_MIN;
  std::string name;
  std::string bytes;
};

// Reads a raw file reply: the size, then, unless it is 0, the name and the bytes.
RawReply readRawReply(TestClient& client) {
  RawReply reply;
  reply.size = client.readRawInt32();
  if (reply.size <= 0) return reply;
  char name[256];
  // The name is read into a 256-byte buffer with a 30-second timeout. If that read fails, the
  // reply keeps its size but has no name or bytes.
  if (!client.con.sock->readString(name, sizeof name, std::chrono::seconds(30))) return reply;
  reply.name = name;
  reply.bytes.resize(static_cast<std::size_t>(reply.size));
  // A short read clears the bytes, so the test's comparisons fail instead of checking partial
  // data.
  if (!client.readRaw(reply.bytes.data(), reply.bytes.size())) reply.bytes.clear();
  return reply;
}

std::string sampleBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // The fixed seed makes the sample identical on every run.
  std::mt19937 random(7);
  // Half repeating text, half noise: the compressed stream has many steps.
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = i % 2 ? static_cast<char>(random()) : "Kestrelon"[i % 9];
  return bytes;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Inflates the reply with TZlib and expects a return of 0. Whatever was written is returned even
// if decompression fails, so the caller's comparison catches it.
std::string inflated(const std::string& packed) {
  std::istringstream source(packed);
  std::ostringstream destination;
  TZlib zlib;
  EXPECT_EQ(zlib.decompress(source, destination), 0);
  return destination.str();
}

TEST_F(SessionCommands, ClientProgramIsSentCompressedUnderItsName) {
  const std::string program = sampleBytes(200'000);
  writeFile(server.folder() / "KestrelonClient", program);
  TestClient client(server.port());
  ASSERT_TRUE(client.send(command::clientProgram));
  const RawReply reply = readRawReply(client);
  // The size counts compressed bytes, not the 200,000 bytes of the program.
  ASSERT_GT(reply.size, 0);
  EXPECT_EQ(reply.name, "KestrelonClient");
  ASSERT_EQ(reply.bytes.size(), static_cast<std::size_t>(reply.size));
  EXPECT_TRUE(inflated(reply.bytes) == program);
  // A login succeeding right after the reply shows that no stray bytes were left in the stream.
  EXPECT_EQ(client.login(), server.adminOid());  // nothing more was sent
}

TEST_F(SessionCommands, AnEmptyClientProgramIsTheSizeZeroAlone) {
  writeFile(server.folder() / "KestrelonClient", "");
  TestClient client(server.port());
  ASSERT_TRUE(client.send(command::clientProgram));
  // For an empty file, the reply is only the size 0, with no name after it.
  EXPECT_EQ(client.readRawInt32(), 0);
  EXPECT_EQ(client.login(), server.adminOid());
}

TEST_F(SessionCommands, AMissingClientProgramFailsTheCommand) {
  TestClient client(server.port());
  ASSERT_TRUE(client.send(command::clientProgram));
  // With no file in the folder, the command fails and the connection closes unanswered.
  EXPECT_TRUE(client.closedWithoutReply());
}

class LatestBackup : public SessionCommands {
 protected:
  // The one settings row, replacing any earlier one.
  void setSlots(int8_t lastBackup, int8_t totalBackup) {
    // Deletes every existing BackupRecord row and inserts one under the exclusive lock, so the
    // table always ends with exactly one settings row.
    BackupRecord settings;
    settings.lastBackup = lastBackup;
    settings.totalBackup = totalBackup;
    server.database().beginTransaction(dbExclusiveLock);
    dbCursor<BackupRecord> rows(dbCursorForUpdate, &server.database());
    if (rows.select() > 0) rows.removeAllSelected();
    server.database().insert(settings);
    server.database().commit();
  }
  RawReply fetch(TestClient& client) {
    if (!client.send(command::latestBackup)) return {};
    return readRawReply(client);
  }
};

TEST_F(LatestBackup, TheNewestSlotIsSentToAnEmployeeWithTheRight) {
  struct Case {
    int8_t lastBackup, totalBackup;
    const char* archive;
  } cases[] = {{0, 7, "Kestrelon6.tbk"}, {3, 7, "Kestrelon2.tbk"}, {-1, 3, "Kestrelon2.tbk"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    setSlots(c.lastBackup, c.totalBackup);
    // Appending the file name makes each case's contents distinct, so a reply carrying another
    // slot's file fails the comparison.
    const std::string archive = sampleBytes(30'000) + c.archive;
    writeFile(server.folder() / c.archive, archive);
    TestClient admin(server.port());
    ASSERT_EQ(admin.login(), server.adminOid());
    const RawReply reply = fetch(admin);
    EXPECT_EQ(reply.size, static_cast<int32_t>(archive.size()));
    EXPECT_EQ(reply.name, c.archive);
    EXPECT_TRUE(reply.bytes == archive);
    // The file is removed so the next case cannot be answered from this case's archive.
    std::filesystem::remove(server.folder() / c.archive);
  }
}

// The archive holds every password: only the first administrator, whose
// bits no employee editor grants, gets it. Everyone else, the settings right
// and the employee managers included, gets the size 0 and goes on.
TEST_F(LatestBackup, OnlyTheFirstAdministratorGetsAnArchive) {
  setSlots(0, 7);
  writeFile(server.folder() / "Kestrelon6.tbk", "archive");
  struct Case {
    int32_t mask;
    bool archive;
  } cases[] = {
      {permLogin, false},
      {permLogin | permAdvancedSettings, false},
      {permLogin | permManageEmployees, false},
      {editablePermissions, false},
      {firstAdministratorPermissions, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
    Employee employee;
    // Deriving the id from the mask makes each case a new employee.
    employee.id = "E" + std::to_string(c.mask);
    employee.password = "secret";
    employee.permission = c.mask;
    const oid_t oid = server.addEmployee(employee);
    TestClient client(server.port());
    ASSERT_EQ(client.login(employee.id, "secret"), oid);
    const RawReply reply = fetch(client);
    // 7 is the length of "archive", the file written above.
    EXPECT_EQ(reply.size, c.archive ? 7 : 0);
    EXPECT_EQ(reply.bytes, c.archive ? "archive" : "");
    EXPECT_EQ(client.login(employee.id, "secret"), oid);  // the connection goes on
  }
  TestClient anonymous(server.port());
  // A connection without a login also gets size 0 rather than a closed connection.
  EXPECT_EQ(fetch(anonymous).size, 0);
}

TEST_F(LatestBackup, AMissingOrOversizedArchiveIsNoFile) {
  setSlots(0, 7);
  TestClient admin(server.port());
  ASSERT_EQ(admin.login(), server.adminOid());
  // With no archive file present, the answer is size 0.
  EXPECT_EQ(fetch(admin).size, 0);

  // A sparse file: its size does not fit the reply's 4-byte size.
  std::filesystem::path huge = server.folder() / "Kestrelon6.tbk";
  writeFile(huge, "");
  // 1 << 31 is 2,147,483,648, one past INT32_MAX, so the reply's size field cannot carry it.
  // resize_file extends the file without writing the data.
  std::filesystem::resize_file(huge, uint64_t{1} << 31);
  EXPECT_EQ(fetch(admin).size, 0);
}

TEST_F(LatestBackup, NoSettingsRowFailsTheCommand) {
  TestClient admin(server.port());
  ASSERT_EQ(admin.login(), server.adminOid());
  ASSERT_TRUE(admin.send(command::latestBackup));
  // Unlike a missing archive, a missing settings row fails the command and ends the connection.
  EXPECT_TRUE(admin.closedWithoutReply());
}

}  // namespace
