// Temporary files a killed process left are told from those a live process
// still writes, by the lock each holds while in use.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/held_temp_file.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(HeldTempFile, OnlyTheFilesOfKilledProcessesAreRemovedAndAHeldOneGoesWithItsOwner) {
  TempFolder folder("kestrelon-held");
  const std::string dir = folder.path().string();

  // A process killed while writing its snapshot.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto file = HeldTempFile::create(dir, "snap-");
    if (!file) _exit(2);
    std::ofstream(file->path()) << "half a snapshot";
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;

  auto live = HeldTempFile::create(dir, "snap-");
  ASSERT_TRUE(live);
  std::ofstream(folder.file("other-file")) << "not ours";
  ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);

  EXPECT_EQ(removeAbandonedTempFiles(dir, "snap-"), 1);
  EXPECT_TRUE(fs::exists(live->path())) << "a file still in use was removed";
  EXPECT_TRUE(fs::exists(folder.file("other-file")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

  const std::string path = live->path();
  live.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST(HeldTempFile, FilesMadeWhileAnotherProcessCleansTheFolderAreAllKept) {
  TempFolder folder("kestrelon-held");
  const std::string dir = folder.path().string();
  // Another server starting again and again, cleaning the shared folder.
  const pid_t cleaner = fork();
  ASSERT_NE(cleaner, -1);
  if (cleaner == 0) {
    for (;;) removeAbandonedTempFiles(dir, "snap-");
  }
  int lost = 0;
  for (int i = 0; i < 2000; ++i) {
    const auto file = HeldTempFile::create(dir, "snap-");
    if (!file || !fs::exists(file->path())) ++lost;
  }
  kill(cleaner, SIGKILL);
  waitpid(cleaner, nullptr, 0);
  EXPECT_EQ(lost, 0) << "files were lost to the other process's cleaning";
}

}  // namespace
