#pragma once
// Restoring the database from an archive in two steps: first the database
// is taken out of the archive into a staging folder beside the live file and
// checked, while the live database stays open and untouched; only a sound
// copy may then replace the live file, once its owner has closed it.
#include <string>

class StagedRestore {
 public:
  // Extracts the live file's name from the archive into a new staging
  // folder in the live file's folder (the same file system, so the copy
  // can later take the live file's place in one step).
  StagedRestore(const std::string& archivePath, const std::string& liveDatabaseFile);
  // Removes the staging folder and whatever is left in it.
  ~StagedRestore();
  StagedRestore(const StagedRestore&) = delete;
  StagedRestore& operator=(const StagedRestore&) = delete;

  // True when the archive was complete and held a database that passes its
  // integrity check; otherwise problem() says why.
  bool sound() const { return sound_; }
  const std::string& problem() const { return problem_; }

  // Call with the live database closed: the checked copy takes the live
  // file's place, and the side files of the old database (its write-ahead
  // log and shared memory) are removed so they are never applied to the
  // new one. False, with the live file as it was, when nothing was replaced.
  bool replaceLiveDatabase();

 private:
  std::string liveFile_;
  std::string stagingFolder_;
  std::string copy_;
  std::string problem_;
  bool sound_ = false;
};
