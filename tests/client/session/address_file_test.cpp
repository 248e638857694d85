// "clientLogin.cfg" and the volume serial the login sends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/session/address_file.h"
#include "client/session/client_platform.h"
#include "support/temp_folder.h"

namespace {

// Each test gets a fresh temporary folder, and `path` names the address file inside it, so no case
// sees another test's file.
class AddressFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp_.path();
    path = (folder / addressFileName).string();
  }
  // Written in binary mode so "\r\n" reaches the file unchanged, and the carriage-return case
  // tests the reader's own trimming.
  void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Returns the file's bytes as stored, so expected line ends are compared literally.
  std::string read() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  TempFolder temp_{"kestrelon-cfg"};
  std::filesystem::path folder;
  std::string path;
};

// For an Unusable case the expected settings are default-constructed, so a refused file must yield
// no fields at all, not even from its good lines.
struct FileCase {
  const char* name;
  std::string text;
  AddressFileRead::State state;
  ServerAddressSettings settings;
};

TEST_F(AddressFileTest, ReadsGoodFilesAndRefusesBadOnesAsAWhole) {
  // 80 characters is one past the 79 kept per field: each line reads back as 79 'a's.
  const std::string long80(80, 'a');
  const FileCase cases[] = {
      {"plain", "10.0.0.5\n\n8123\n", AddressFileRead::Read, {"10.0.0.5", "", 8123}},
      {"with a domain", "10.0.0.5\noffice.example\n8001\n", AddressFileRead::Read, {"10.0.0.5", "office.example", 8001}},
      {"carriage returns", "10.0.0.5\r\n\r\n8001\r\n", AddressFileRead::Read, {"10.0.0.5", "", 8001}},
      {"no last line feed", "10.0.0.5\n\n8001", AddressFileRead::Read, {"10.0.0.5", "", 8001}},
      {"long lines cut", long80 + "\n" + long80 + "\n8001\n", AddressFileRead::Read,
       {long80.substr(0, 79), long80.substr(0, 79), 8001}},
      {"two lines", "10.0.0.5\n\n", AddressFileRead::Unusable, {}},
      {"empty", "", AddressFileRead::Unusable, {}},
      {"port not a number", "10.0.0.5\n\nabc\n", AddressFileRead::Unusable, {}},
      {"port with a blank", "10.0.0.5\n\n 8001\n", AddressFileRead::Unusable, {}},
      {"port 0", "10.0.0.5\n\n0\n", AddressFileRead::Unusable, {}},
      {"port 65536", "10.0.0.5\n\n65536\n", AddressFileRead::Unusable, {}},
      {"port negative", "10.0.0.5\n\n-1\n", AddressFileRead::Unusable, {}},
  };
  // Every case overwrites the same file; SCOPED_TRACE names the case that fails.
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.text);
    const AddressFileRead got = readAddressFile(path);
    EXPECT_EQ(got.state, c.state);
    EXPECT_EQ(got.settings.serverIp, c.settings.serverIp);
    EXPECT_EQ(got.settings.serverDomain, c.settings.serverDomain);
    EXPECT_EQ(got.settings.serverPort, c.settings.serverPort);
  }
  // A file that is absent reports Missing, which is kept apart from a file that exists but is
  // Unusable.
  std::filesystem::remove(path);
  EXPECT_EQ(readAddressFile(path).state, AddressFileRead::Missing);
}

TEST_F(AddressFileTest, WritesThreeLinesThroughATemporaryName) {
  ASSERT_TRUE(writeAddressFile(path, {"127.0.0.1", "", 8001}));
  EXPECT_EQ(read(), "127.0.0.1\n\n8001\n");
  // A 100-character address is stored cut to 79, as on reading.
  ASSERT_TRUE(writeAddressFile(path, {std::string(100, 'b'), "x.example", 9000}));
  EXPECT_EQ(read(), std::string(79, 'b') + "\nx.example\n9000\n");
  // Exactly one entry in the folder: no temporary file is left beside the address file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(AddressFileTest, AFileThatCannotBeWrittenIsReported) {
  // The parent folder does not exist, so the write fails.
  EXPECT_FALSE(writeAddressFile((folder / "missing" / addressFileName).string(), {"127.0.0.1", "", 8001}));
  // A folder in the file's place cannot be replaced; nothing is left behind.
  std::filesystem::create_directory(path);
  EXPECT_FALSE(writeAddressFile(path, {"127.0.0.1", "", 8001}));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // The one entry is the directory itself; no temporary file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// The result is the absolute value, except INT32_MIN, which has no positive int32 and comes back
// unchanged.
TEST(DiskSerialNumberTest, IsTheAbsoluteValueWhereThereIsOne) {
  EXPECT_EQ(diskSerialNumber(0), 0);
  EXPECT_EQ(diskSerialNumber(305441741), 305441741);
  EXPECT_EQ(diskSerialNumber(-305441741), 305441741);
  EXPECT_EQ(diskSerialNumber(INT32_MAX), INT32_MAX);
  EXPECT_EQ(diskSerialNumber(-INT32_MAX), INT32_MAX);
  EXPECT_EQ(diskSerialNumber(INT32_MIN), INT32_MIN);
}

// Only checks that two reads of the same folder agree, not the serial's value.
TEST(DiskSerialNumberTest, TheWorkingFolderSerialIsStable) {
  const ClientPlatform platform = systemClientPlatform();
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(platform.volumeSerial(here), platform.volumeSerial(here));
}

}  // namespace
