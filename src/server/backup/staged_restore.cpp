#include "server/backup/staged_restore.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "server/backup/backup_leftovers.h"
#include "server/backup/database_archive.h"

namespace fs = std::filesystem;

namespace {

// Reading the live database or a side file of it as an archive would open
// and close it beside SQLite, which drops SQLite's locks on it.
bool isLiveDatabaseFile(const std::string& path, const std::string& liveFile) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    if (fs::equivalent(path, liveFile + suffix, ec)) return true;
  }
  return false;
}

}  // namespace

StagedRestore::StagedRestore(const std::string& archivePath, const std::string& liveDatabaseFile)
    : liveFile_(fs::absolute(liveDatabaseFile).lexically_normal().string()) {
  if (isLiveDatabaseFile(archivePath, liveFile_)) {
    problem_ = archivePath + " is the live database, not an archive";
    return;
  }
  const fs::path live(liveFile_);
  std::string pattern = (live.parent_path() / (std::string(backupTemp::kStagingFolderPrefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    problem_ = "cannot create a staging folder beside " + liveFile_;
    return;
  }
  stagingFolder_ = pattern;
  const ExtractedDatabase extracted =
      extractDatabase(archivePath, stagingFolder_, live.filename().string());
  copy_ = extracted.path;
  sound_ = extracted.sound;
  problem_ = extracted.problem;
}

StagedRestore::~StagedRestore() {
  if (stagingFolder_.empty()) return;
  std::error_code ignored;
  fs::remove_all(stagingFolder_, ignored);
}

bool StagedRestore::replaceLiveDatabase() {
  if (!sound_) return false;
  // Checking the copy opened it; a side file left beside it is not wanted.
  std::error_code ignored;
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(copy_ + suffix, ignored);
  if (!replaceFile(copy_, liveFile_)) {
    problem_ = "cannot put the restored database in place of " + liveFile_;
    return false;
  }
  sound_ = false;  // the copy is gone; a second call must not run
  for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(liveFile_ + suffix, ignored);
  return true;
}
