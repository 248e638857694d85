// The machine's own calls behind the client: host names and the updater.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "client/session/client_platform.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace {

TEST(ClientPlatformTest, ResolvesHostNamesToTheirFirstIpv4Address) {
  const ClientPlatform platform = systemClientPlatform();
  EXPECT_EQ(platform.resolveHost("127.0.0.1"), std::optional<std::string>("127.0.0.1"));
  EXPECT_EQ(platform.resolveHost("localhost"), std::optional<std::string>("127.0.0.1"));
  EXPECT_EQ(platform.resolveHost("no-such-host.invalid"), std::nullopt);
  EXPECT_EQ(platform.resolveHost(""), std::nullopt);
}

TEST(ClientPlatformTest, StartsAProgramThatRunsOnItsOwn) {
  const TempFolder temp("kestrelon-updater");
  const std::filesystem::path& folder = temp.path();
  const std::filesystem::path program = folder / "TolvarUpdate";
  std::ofstream(program) << "#!/bin/sh\ntouch \"$0.ran\"\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);

  const ClientPlatform platform = systemClientPlatform();
  ASSERT_TRUE(platform.startProgram(program.string()));
  const std::filesystem::path ran = folder / "TolvarUpdate.ran";
  EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(ran); })) << "the program did not run";
  // It ends once it has run; the test's only child is waited for before its folder goes.
  int status = 0;
  EXPECT_GT(::waitpid(-1, &status, 0), 0);
  EXPECT_FALSE(platform.startProgram((folder / "missing").string()));
}

}  // namespace
