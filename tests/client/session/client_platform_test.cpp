// The machine's own calls behind the client: host names and the updater.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/session/client_platform.h"

namespace {

using namespace std::chrono_literals;

TEST(ClientPlatformTest, ResolvesHostNamesToTheirFirstIpv4Address) {
  const ClientPlatform platform = systemClientPlatform();
  EXPECT_EQ(platform.resolveHost("127.0.0.1"), std::optional<std::string>("127.0.0.1"));
  EXPECT_EQ(platform.resolveHost("localhost"), std::optional<std::string>("127.0.0.1"));
  EXPECT_EQ(platform.resolveHost("no-such-host.invalid"), std::nullopt);
  EXPECT_EQ(platform.resolveHost(""), std::nullopt);
}

TEST(ClientPlatformTest, StartsAProgramThatRunsOnItsOwn) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrelon-updater-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::filesystem::path program = folder / "TolvarUpdate";
  std::ofstream(program) << "#!/bin/sh\ntouch \"$0.ran\"\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);

  const ClientPlatform platform = systemClientPlatform();
  ASSERT_TRUE(platform.startProgram(program.string()));
  const std::filesystem::path ran = folder / "TolvarUpdate.ran";
  for (int wait = 0; wait < 200 && !std::filesystem::exists(ran); ++wait) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(std::filesystem::exists(ran));
  EXPECT_FALSE(platform.startProgram((folder / "missing").string()));
  std::filesystem::remove_all(folder);
}

}  // namespace
